// Build-time tool: turns the assembler's Motorola S-records into the C++
// tables of the built-in ROM images.
//
//   korvane-srec-to-cpp OUTPUT.cpp IMAGE... where IMAGE is
//   NAME:SIZE:BASE=FILE[,BASE=FILE...]
//   korvane-srec-to-cpp --binary OUTPUT.rom IMAGE
//
// The second form writes one image as a raw ROM file (the tests' own ROMs,
// assembled at build time and put where a user's image would go).
// Each FILE's bytes land at (record address - BASE) within an image of SIZE
// bytes (hexadecimal BASE); the rest is 0xFF, as on an erased EPROM. Images
// are written in the order given. Any record that is malformed, fails its
// checksum or falls outside the image stops the build.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/hex_number.h"

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "korvane-srec-to-cpp: %s\n", message.c_str());
  std::exit(1);
}

int HexByte(const std::string& line, size_t at, const std::string& where) {
  if (at + 2 > line.size()) Fail(where + ": record cut short");
  const std::string pair = line.substr(at, 2);
  const std::optional<uint64_t> value = korvane::ParseHex(pair, 0xFF);
  if (!value) Fail(where + ": not hexadecimal: " + pair);
  return static_cast<int>(*value);
}

void PlaceRecords(const std::string& path, long base, std::vector<int>& image) {
  std::ifstream in(path);
  if (!in) Fail("cannot read " + path);
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::string where = path + ":" + std::to_string(lineNumber);
    if (line[0] != 'S' || line.size() < 4) Fail(where + ": not an S-record");
    const char kind = line[1];
    if (kind != '1') continue;  // S0 header and S9 end carry no data
    const int count = HexByte(line, 2, where);
    if (count < 3) Fail(where + ": record too short");
    int sum = count;
    std::vector<int> bytes;
    for (int i = 0; i < count; ++i) {
      bytes.push_back(HexByte(line, 4 + 2 * i, where));
      sum += bytes.back();
    }
    if ((sum & 0xFF) != 0xFF) Fail(where + ": bad checksum");
    const long address = bytes[0] * 256 + bytes[1];
    for (int i = 2; i < count - 1; ++i) {
      const long offset = address + (i - 2) - base;
      if (offset < 0 || offset >= static_cast<long>(image.size())) {
        char text[64];
        std::snprintf(text, sizeof text, "byte at 0x%04lX lies outside the image", address + i - 2);
        Fail(where + ": " + text);
      }
      if (image[offset] >= 0) Fail(where + ": two pieces of code overlap");
      image[offset] = bytes[i];
    }
  }
}

struct Image {
  std::string name;
  std::vector<int> bytes;  // -1 where no record put a byte
};

// NAME:SIZE:BASE=FILE[,BASE=FILE...]
Image BuildImage(const std::string& layout) {
  const size_t colon1 = layout.find(':');
  const size_t colon2 = layout.find(':', colon1 + 1);
  if (colon1 == std::string::npos || colon2 == std::string::npos) Fail("bad image: " + layout);
  Image image;
  image.name = layout.substr(0, colon1);
  const long size = std::strtol(layout.substr(colon1 + 1, colon2 - colon1 - 1).c_str(), nullptr, 10);
  if (size <= 0) Fail("bad size in " + layout);
  image.bytes.assign(size, -1);
  std::stringstream pieces(layout.substr(colon2 + 1));
  std::string piece;
  while (std::getline(pieces, piece, ',')) {
    const size_t equals = piece.find('=');
    if (equals == std::string::npos) Fail("bad piece: " + piece);
    const std::optional<uint64_t> base = korvane::ParseHex(piece.substr(0, equals), 0xFFFF);
    if (!base) Fail("bad base address in " + piece);
    PlaceRecords(piece.substr(equals + 1), static_cast<long>(*base), image.bytes);
  }
  return image;
}

// The erased EPROM's 0xFF wherever no record put a byte.
uint8_t ByteAt(const Image& image, size_t i) { return static_cast<uint8_t>(image.bytes[i] < 0 ? 0xFF : image.bytes[i]); }

void WriteOutput(const char* path, const std::string& contents) {
  std::FILE* file = std::fopen(path, "wb");
  if (!file) Fail(std::string("cannot write ") + path);
  const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  // A half-written file must fail the build here, not later.
  if (std::fclose(file) != 0 || !written) Fail(std::string("cannot write ") + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--binary") {
    const Image image = BuildImage(argv[3]);
    std::string bytes;
    for (size_t i = 0; i < image.bytes.size(); ++i) bytes += static_cast<char>(ByteAt(image, i));
    WriteOutput(argv[2], bytes);
    return 0;
  }
  if (argc < 3) Fail("usage: korvane-srec-to-cpp OUTPUT.cpp NAME:SIZE:BASE=FILE[,BASE=FILE]...");
  std::ostringstream out;
  out << "// Generated from the monitor's assembly sources; do not edit.\n"
         "#include <cstdint>\n\nnamespace korvane {\n\n";
  std::vector<std::string> names;
  std::vector<size_t> sizes;
  for (int a = 2; a < argc; ++a) {
    const Image image = BuildImage(argv[a]);
    const size_t size = image.bytes.size();
    out << "static const uint8_t k" << image.name << "[" << size << "] = {";
    for (size_t i = 0; i < size; ++i) {
      if (i % 16 == 0) out << "\n   ";
      out << ' ' << static_cast<int>(ByteAt(image, i)) << ',';
    }
    out << "\n};\n\n";
    names.push_back(image.name);
    sizes.push_back(size);
  }
  out << "extern const uint8_t* const kAssembledFirmware[] = {";
  for (const auto& name : names) out << "k" << name << ", ";
  out << "};\nextern const int kAssembledFirmwareSize[] = {";
  for (size_t size : sizes) out << size << ", ";
  out << "};\nextern const int kAssembledFirmwareCount = " << names.size() << ";\n\n}  // namespace korvane\n";
  WriteOutput(argv[1], out.str());
  return 0;
}
