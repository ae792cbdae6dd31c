#include "ui/file_kinds.h"

#include <QFileInfo>
#include <array>

#include "core/messages.h"
#include "files/tape_file.h"

namespace korvane::ui {
namespace {

// A filter: its name's row and its patterns. "All files" matches every
// name: on Linux "*.*" would hide the files that have no extension.
struct Filter {
  int row;
  const char* patterns;
};

constexpr Filter kAllFiles = {kMessageFilterAllFiles, "*"};

struct FileKindRow {
  FileKind kind;
  // The tape row fills all six entries; a seventh filter needs a larger array.
  Filter filters[6];  // the first one at least; unused entries have no patterns
  bool allFiles;
  const char* defaultSuffix;
  bool createPrompt;  // a new name makes a blank medium; a file to read is never created
};

// clang-format off
constexpr std::array<FileKindRow, 7> kFileKinds = {{
    // kind                 filters                                     all files, suffix, create prompt
    {FileKind::kTape,       {{kMessageFilterAllTapes, "*.k7 *.c10 *.cas *.wav *.txt"}, {kMessageFilterK7, "*.k7"},
                             {kMessageFilterC10, "*.c10"}, {kMessageFilterCas, "*.cas"},
                             {kMessageFilterWav, "*.wav"}, {kMessageFilterListings, "*.txt"}},
                            true,  "k7",  true},
    {FileKind::kDisk0,      {{kMessageFilterDisks, "*.fd"}},            true,  "fd",  true},
    {FileKind::kDisk1,      {{kMessageFilterDisks, "*.fd"}},            true,  "fd",  true},
    {FileKind::kScreenshot, {{kMessageFilterBitmaps, "*.bmp"}},         false, "bmp", false},
    {FileKind::kSnapshot,   {{kMessageFilterSnapshots, "*.mrx"}},       true,  "mrx", false},
    {FileKind::kTextToType, {{kMessageFilterTexts, "*.txt"}},           true,  "txt", false},
    {FileKind::kBinary,     {{kMessageFilterBinaries, "*.bin"}},        true,  "bin", false},
}};
// clang-format on

QString FilterText(const Filter& filter, int language) {
  // One call fills both places, so a percent sign in the translated name is not taken for a place
  // marker.
  return QString("%1 (%2)").arg(QString::fromUtf8(MessageText(filter.row, language)), filter.patterns);
}

const FileKindRow& RowOf(FileKind kind) {
  for (const FileKindRow& row : kFileKinds)
    if (row.kind == kind) return row;
  // A kind without a row gets the tape's, so the reference is valid whatever is passed.
  return kFileKinds[0];
}

}  // namespace

FileRequest FileRequestFor(FileKind kind, const std::string& pathOnEntry, int language) {
  const FileKindRow& row = RowOf(kind);
  FileRequest request;
  request.kind = kind;
  for (const Filter& filter : row.filters)
    if (filter.patterns) request.filters << FilterText(filter, language);
  // Added last, so that the kind's own filters stay ahead of it in the list.
  if (row.allFiles) request.filters << FilterText(kAllFiles, language);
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
      // With "/a/b.mrx", a snapshot starts in "/a" and proposes the whole path; a text to type
      // gets the proposed name alone. An empty entry sets neither.
      if (!entry.isEmpty()) {
        const QFileInfo info(entry);
        if (kind != FileKind::kTextToType) request.startFolder = info.path();
        request.proposedName = entry;
      }
      break;
    // The path on entry is ignored for this kind.
    case FileKind::kBinary:
      break;
  }
  return request;
}

}  // namespace korvane::ui
