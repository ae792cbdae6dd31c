/*
 * Turns the remembered window position, full-screen flag and recent files into lines of text and
 * back, and keeps the recent list in order. Reading and writing go through the host file
 * functions, while encoding and decoding work on strings alone. Decoding skips what it cannot use,
 * so one damaged line does not cost the others.
 */
#include "ui/desktop_state.h"

#include <algorithm>
#include <charconv>

#include "core/host_file.h"

namespace korvane::ui {
namespace {

// Far more than eight paths and two short lines.
constexpr size_t kLargestStateFile = size_t{64} << 10;

// Accepts a number only if it fills the whole text: "-8" passes, while "", "12x", " 12" and values
// too large for int fail.
bool ParseInt(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && at == end;
}

}  // namespace

std::string EncodeDesktopState(const DesktopState& state) {
  std::string text;
  if (state.position)
    text += "window " + std::to_string(state.position->x) + " " + std::to_string(state.position->y) + "\n";
  text += std::string("fullscreen ") + (state.fullScreen ? "1" : "0") + "\n";
  // Paths are written as they are, without escaping, which relies on AddRecentFile having refused
  // line breaks.
  for (const std::string& path : state.recentFiles) text += "recent " + path + "\n";
  return text;
}

DesktopState DecodeDesktopState(const std::string& text) {
  DesktopState state;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // For a last line without a line break this passes the end of the text and finishes the loop.
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();  // edited elsewhere
    // Only the first space separates, so a path may contain spaces.
    const size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    const std::string key = line.substr(0, space);
    const std::string value = line.substr(space + 1);
    if (key == "window") {
      const size_t gap = value.find(' ');
      // Filled locally and copied only when both numbers parse; "window 10 20 30" leaves the
      // position unset.
      WindowPosition position;
      if (gap != std::string::npos && ParseInt(value.substr(0, gap), position.x) &&
          ParseInt(value.substr(gap + 1), position.y))
        state.position = position;
    } else if (key == "fullscreen") {
      state.fullScreen = value == "1";
    } else if (key == "recent" && !value.empty() && state.recentFiles.size() < kRecentFileCount &&
               std::find(state.recentFiles.begin(), state.recentFiles.end(), value) == state.recentFiles.end()) {
      state.recentFiles.push_back(value);
    }
  }
  return state;
}

DesktopState ReadDesktopState(const std::string& path) {
  RemoveStaleTemporaries(path);
  const std::optional<std::vector<uint8_t>> bytes = ReadHostFile(path, kLargestStateFile);
  if (!bytes) return {};
  return DecodeDesktopState(std::string(bytes->begin(), bytes->end()));
}

bool WriteDesktopState(const std::string& path, const DesktopState& state) {
  const std::string text = EncodeDesktopState(state);
  return WriteHostFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size()) == WriteOutcome::kWritten;
}

void AddRecentFile(DesktopState& state, const std::string& path) {
  if (path.empty() || path.find_first_of("\n\r") != std::string::npos) return;
  // Removing first makes reopening a listed file a move to the front, which pushes no other file
  // out.
  RemoveRecentFile(state, path);
  state.recentFiles.insert(state.recentFiles.begin(), path);
  if (state.recentFiles.size() > kRecentFileCount) state.recentFiles.resize(kRecentFileCount);
}

void RemoveRecentFile(DesktopState& state, const std::string& path) {
  std::erase(state.recentFiles, path);
}

}  // namespace korvane::ui
