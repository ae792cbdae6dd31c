// Warnings that name a file. Host::PostWarning carries only a MessageTable
// row; what the row's text names is kept here, per row, for whoever shows
// the warning, now (the headless runner) or a little later (the desktop).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korvane {

struct Machine;

// Rows of Korvane's own that name a file (%s) and, for some, a size (%u).
constexpr int kMessageWriteFailed = 30;            // the old file is whole, the data in memory
constexpr int kMessageSnapshotMediumRefused = 31;  // a snapshot's medium name is no image file
constexpr int kMessageListingTapeExists = 32;      // a converted listing's .k7 is taken
// A recording read as a tape: the blocks found, the ones whose checksum
// failed (%s after the file), or why nothing could be read.
constexpr int kMessageRecordingUnsupported = 33;  // PCM of a size, rate or channel count not read
constexpr int kMessageRecordingSilent = 34;       // no cassette signal: an empty tape
constexpr int kMessageRecordingFailedBlocks = 43;
constexpr int kMessageRecordingRead = 44;          // every block good (the runner's summary)
constexpr int kMessageRecordingNotWav = 45;        // no WAV header, or cut short
constexpr int kMessageRecordingNoData = 46;        // no "data" chunk
constexpr int kMessageRecordingNotPcm = 47;        // compressed or floating point
constexpr int kMessageRecordingTooLarge = 39;      // over 1 GB: refused
constexpr int kMessageNoTapeBlock = 118;         // the tape file list of a file without one
constexpr int kMessageTypedFileUnread = 130;    // a text file to type that cannot be read
constexpr int kMessageKeyMapSize = 131;         // korvane.key of another size than 256 bytes
constexpr int kMessageBinaryFileUnread = 141;   // the debugger's binary file, left unloaded
constexpr int kMessageRomWrongSize = 170;       // a user's ROM image left unused
constexpr int kMessageNotARegularFile = 171;    // a folder or device given as a medium
constexpr int kMessagePrinterFile = 176;        // the printer file cannot be written
constexpr int kMessageDiskTooSmall = 177;       // padded in memory
constexpr int kMessageDiskTooLarge = 178;       // loaded write-protected
constexpr int kMessageTapeTooLarge = 179;       // refused

// The heading of the tape file list's columns.
constexpr int kMessageTapeFileColumns = 172;
// The block list of `korvane-cli tape-files`: its heading, and the words for
// a good and a wrong checksum.
constexpr int kMessageTapeBlockColumns = 36;
constexpr int kMessageChecksumGood = 37;
constexpr int kMessageChecksumWrong = 38;

struct WarningSubject {
  std::string name;
  std::optional<int64_t> number;
  std::optional<std::string> detail;  // the row's second %s
};

// Remembers what the row's text names, then posts the warning.
void PostWarningAbout(Machine& m, int row, const std::string& name,
                      std::optional<int64_t> number = std::nullopt,
                      std::optional<std::string> detail = std::nullopt);

// The row's text in `language`, filled with what the latest PostWarningAbout
// of that row named: a file, a size or a listing's line number.
std::string WarningMessage(const Machine& m, int row, int language);

}  // namespace korvane
