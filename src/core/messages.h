// Every text the user sees, in French and English.
#pragma once

namespace korvane {

constexpr int kMessageRowCount = 180;

enum Language : int { kFrench = 0, kEnglish = 1 };

// Warnings of Korvane's own that carry no original text.
constexpr int kMessageListingLineTooLong = 29;  // "%u": the skipped line number
constexpr int kMessageTypingGaveUp = 126;       // the ROM never asked for a key
constexpr int kMessageSnapshotRefused = 139;    // the file was left unread
constexpr int kMessageCreateFile = 146;         // the file chooser's create prompt
constexpr int kMessageNoDiskDrive = 147;        // a disk image dropped on a diskless machine
constexpr int kMessageUnknownFileKind = 149;    // a dropped file of no known kind

// Row 0..179 in the given language (anything but kEnglish reads French); an
// unused or out-of-range row gives "".
const char* MessageText(int row, int language);

}  // namespace korvane
