/*
 * Classifies files by the end of their name through one constant table, which is searched by name
 * for a kind and by kind for its extensions, so a new row serves both lookups.
 */
#include "files/file_extensions.h"

#include "files/paths.h"

namespace korvane {
namespace {

struct FileExtension {
  const char* extension;
  FileExtensionKind kind;
};

// Extensions stay in lower case, as EndsWithIgnoringCase requires; rows of one kind are listed in
// this order.
constexpr FileExtension kFileExtensions[] = {
    {".k7", FileExtensionKind::kTapeImage},
    {".c10", FileExtensionKind::kTapeImage},
    {".cas", FileExtensionKind::kTapeImage},
    {".wav", FileExtensionKind::kTapeRecording},
    {".txt", FileExtensionKind::kListing},
    {".fd", FileExtensionKind::kDisk},
    {".mrx", FileExtensionKind::kSnapshot},
};

}  // namespace

// Only the end counts: "game.k7.txt" is a listing.
FileExtensionKind FileExtensionKindOf(const std::string& fileName) {
  for (const FileExtension& entry : kFileExtensions)
    if (EndsWithIgnoringCase(fileName, entry.extension)) return entry.kind;
  return FileExtensionKind::kUnknown;
}

// kUnknown has no row, so it gives an empty string.
std::string ExtensionsOf(FileExtensionKind kind) {
  std::string list;
  for (const FileExtension& entry : kFileExtensions) {
    if (entry.kind != kind) continue;
    if (!list.empty()) list += ' ';
    list += entry.extension;
  }
  return list;
}

}  // namespace korvane
