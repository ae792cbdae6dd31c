# Character generators: filled in by the video work.
