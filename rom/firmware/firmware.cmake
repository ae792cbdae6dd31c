# Built-in firmware: filled in by the firmware work.
