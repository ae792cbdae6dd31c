// A fresh scratch directory for one test, removed with everything in it when
// the test ends, and the small whole-file helpers the tests use inside it.
// Fixtures inherit it so their tests keep calling Path(), WriteFile() and
// ReadFile() directly.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvane::test {

// A time no run of a test can produce, so a rewrite shows even when it puts
// back the same bytes within the file system's clock resolution.
inline void BackdateFile(const std::string& path) {
  std::filesystem::last_write_time(path,
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365));
}

class TempDirectory {
 public:
  // `prefix` names the test area, so a directory left by a crashed run
  // says where it came from.
  explicit TempDirectory(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a directory from " + pattern);
    directory_ = pattern + "/";
  }
  ~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  // The directory, ending with '/'.
  const std::string& Directory() const { return directory_; }
  std::string Path(const std::string& name) const { return directory_ + name; }

  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(Path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void WriteText(const std::string& name, const std::string& text) const {
    WriteFile(name, std::vector<uint8_t>(text.begin(), text.end()));
  }

  // Empty when the file is missing; use Exists() to tell the two apart.
  std::vector<uint8_t> ReadFile(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string ReadText(const std::string& name) const {
    const std::vector<uint8_t> bytes = ReadFile(name);
    return {bytes.begin(), bytes.end()};
  }

  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

 private:
  std::string directory_;
};

}  // namespace korvane::test
