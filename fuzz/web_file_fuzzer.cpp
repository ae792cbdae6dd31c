// The web page's file entry, built for the host: a file from anywhere, as
// the page writes what the user dropped or chose into its folder and hands
// its name to kv_open, which opens it by its extension (a tape, a listing,
// a recording, a disk, a snapshot, anything else), then the page's status
// line, warnings and media paths. The first byte picks the extension and
// the drive; the rest is the file. One page serves every input, as one
// page serves every file the user gives it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" {
int kv_start();
int kv_open(const char* path, int drive);
const char* kv_status();
const char* kv_next_warning();
const char* kv_tape_path();
const char* kv_disk_path(int drive);
void kv_unload_tape();
}

namespace {

constexpr const char* kExtensions[] = {"k7", "K7", "wav", "txt", "bas", "fd", "mrx", "c10", "bin", ""};
constexpr int kExtensionCount = sizeof kExtensions / sizeof kExtensions[0];

void Drain() {
  kv_status();
  while (*kv_next_warning()) {
  }
  kv_tape_path();
  kv_disk_path(0);
  kv_disk_path(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    std::filesystem::create_directories(KORVANE_WEB_DIRECTORY);
    // Gone with the process, as the fuzz support's scratch folder.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(KORVANE_WEB_DIRECTORY, ignored);
    });
    kv_start();
    return true;
  }();
  (void)started;
  if (size == 0) return 0;
  const char* extension = kExtensions[data[0] % kExtensionCount];
  const int drive = (data[0] / kExtensionCount) & 1;
  const std::string path = std::string(KORVANE_WEB_DIRECTORY) + "entry." + extension;
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    if (size > 1) std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);
  }
  kv_open(path.c_str(), drive);
  Drain();
  kv_unload_tape();
  Drain();
  return 0;
}
