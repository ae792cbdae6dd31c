// What the desktop remembers between runs beside korvane.ini: where its
// window was, whether it filled the screen, and the files opened last.
// korvane-desktop.ini, a few lines of text:
//   window X Y        the window's top-left corner, its frame included
//   fullscreen 0|1
//   recent PATH       one line per file, the latest first
// Lines of any other kind are skipped, so a later Korvane may add its own.
// The window's size is korvane.ini's zoom.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvane::ui {

constexpr size_t kRecentFileCount = 8;
constexpr const char* kDesktopStateFile = "korvane-desktop.ini";

struct WindowPosition {
  int x = 0;
  int y = 0;
  bool operator==(const WindowPosition&) const = default;
};

struct DesktopState {
  std::optional<WindowPosition> position;
  bool fullScreen = false;
  std::vector<std::string> recentFiles;  // absolute paths, the latest first
};

std::string EncodeDesktopState(const DesktopState& state);
DesktopState DecodeDesktopState(const std::string& text);
// A missing or unreadable file is a first run: nothing remembered.
DesktopState ReadDesktopState(const std::string& path);
bool WriteDesktopState(const std::string& path, const DesktopState& state);

// The file goes first, once; the ninth falls off the end. A name with a
// line break could not be written back as one line and is not kept.
void AddRecentFile(DesktopState& state, const std::string& path);
void RemoveRecentFile(DesktopState& state, const std::string& path);

}  // namespace korvane::ui
