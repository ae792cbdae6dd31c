// The commands of korvane-cli. Each returns the process exit status:
// 0 done, 1 a file could not be read or written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "devices/media_file.h"

namespace korvane::cli {

// Far beyond any listing, tape or code file the runner reads whole.
constexpr size_t kLargestInputFile = size_t{16} << 20;

int RunMachine(const RunOptions& options);
int DisassembleFile(const DisasmOptions& options);
int ConvertListingFile(const std::string& input, const std::string& output, int language);
int ListTapeFiles(const std::string& file, int language);
// Between .k7, .c10, .cas and .wav, from a .txt listing too, by the
// extensions; prints the files and blocks found, checksum failures included.
int ConvertTapeFile(const std::string& input, const std::string& output, int language);

// A file the run will write can be created there: checked before the run,
// so a long run does not end in a lost result. Says why when it cannot.
bool CheckWritable(const std::string& path);

// Whole-file helpers; on failure they print one line naming the file. A
// file longer than `limit` is refused: a device such as /dev/zero never ends.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes,
                   size_t limit = kLargestInputFile);
bool WriteWholeFile(const std::string& path, const uint8_t* bytes, size_t size);
bool CheckReadable(const std::string& path);

}  // namespace korvane::cli
