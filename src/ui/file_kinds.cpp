#include "ui/file_kinds.h"

#include <QFileInfo>
#include <array>

namespace korvane::ui {
namespace {

// "All Files" matches every name: on Linux "*.*" would hide the files that
// have no extension.
constexpr const char* kAllFiles = "All Files (*)";

struct FileKindRow {
  FileKind kind;
  const char* filters[3];  // the first one at least; unused entries are nullptr
  bool allFiles;
  const char* defaultSuffix;
  bool createPrompt;
};

// clang-format off
constexpr std::array<FileKindRow, 7> kFileKinds = {{
    // kind                 filters                             all files, suffix, create prompt
    {FileKind::kTape,       {"K7 Files (*.k7)", "C10 and CAS Files (*.c10 *.cas)", "WAV recordings (*.wav)"},
                            true,  "k7",  true},
    {FileKind::kDisk0,      {"Disk images (*.fd)"},             true,  "fd",  true},
    {FileKind::kDisk1,      {"Disk images (*.fd)"},             true,  "fd",  true},
    {FileKind::kScreenshot, {"Bitmap Files (*.bmp)"},           false, "bmp", false},
    {FileKind::kSnapshot,   {"Korvane Save File (*.mrx)"},      true,  "mrx", false},
    {FileKind::kTextToType, {"Listings (*.txt)"},               true,  "txt", true},
    {FileKind::kBinary,     {"Binary files (*.bin)"},           true,  "bin", true},
}};
// clang-format on

const FileKindRow& RowOf(FileKind kind) {
  for (const FileKindRow& row : kFileKinds)
    if (row.kind == kind) return row;
  return kFileKinds[0];
}

}  // namespace

FileRequest FileRequestFor(FileKind kind, const std::string& pathOnEntry, int language) {
  const FileKindRow& row = RowOf(kind);
  FileRequest request;
  request.kind = kind;
  for (const char* filter : row.filters)
    if (filter) request.filters << filter;
  if (row.allFiles) request.filters << kAllFiles;
  request.defaultSuffix = row.defaultSuffix;
  request.createPrompt = row.createPrompt;
  request.language = language;
  const QString entry = QString::fromStdString(pathOnEntry);
  switch (kind) {
    case FileKind::kTape:
    case FileKind::kDisk0:
    case FileKind::kDisk1:
      request.startFolder = entry;
      break;
    case FileKind::kScreenshot:
    case FileKind::kSnapshot:
    case FileKind::kTextToType:
      if (!entry.isEmpty()) {
        const QFileInfo info(entry);
        if (kind != FileKind::kTextToType) request.startFolder = info.path();
        request.proposedName = entry;
      }
      break;
    case FileKind::kBinary:
      break;
  }
  return request;
}

DroppedFileKind DroppedFileKindOf(const std::string& path) {
  const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
  if (suffix == "k7" || suffix == "c10" || suffix == "cas" || suffix == "wav" || suffix == "txt") {
    return DroppedFileKind::kTape;
  }
  if (suffix == "fd") return DroppedFileKind::kDisk;
  if (suffix == "mrx") return DroppedFileKind::kSnapshot;
  return DroppedFileKind::kUnknown;
}

}  // namespace korvane::ui
