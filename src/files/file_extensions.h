// What a file is, by the end of its name: the one table every front end
// opens files by (the desktop's drops and command line, the runner, the
// browser page). Extensions match in any case: collections of programs
// spell them "PROG.TXT" and "GAME.C10" as often as not.
#pragma once

#include <string>

namespace korvane {

enum class FileExtensionKind {
  kTapeImage,      // .k7, .c10, .cas: the tape's bytes as they are
  kTapeRecording,  // .wav: a cassette's sound, decoded on loading
  kListing,        // .txt: a BASIC listing, converted into a tape
  kDisk,           // .fd
  kSnapshot,       // .mrx
  kUnknown,
};

FileExtensionKind FileExtensionKindOf(const std::string& fileName);

inline bool IsTapeKind(FileExtensionKind kind) {
  return kind == FileExtensionKind::kTapeImage || kind == FileExtensionKind::kTapeRecording ||
         kind == FileExtensionKind::kListing;
}

// The extensions of one kind, with their dots, separated by blanks
// (".k7 .c10 .cas"): for a file dialog's filter or a page's file input.
std::string ExtensionsOf(FileExtensionKind kind);

}  // namespace korvane
