// One list of the debugger: fixed-pitch lines whose tabs line up at tab
// stops, extended selection, and the selected lines read back in order for
// the clipboard copy.
#pragma once

#include <QFont>
#include <QListWidget>
#include <string>
#include <vector>

namespace korvane::ui {

class DebuggerList : public QListWidget {
  Q_OBJECT

 public:
  // `tabStopCharacters`: the distance between tab stops, in characters of
  // the list's font; 0 for a list without tabs.
  DebuggerList(const QString& objectName, int tabStopCharacters, QWidget* parent = nullptr);

  // Replaces every line and selects the first.
  void SetLines(const std::vector<std::string>& lines);
  // The selected lines from top to bottom, as the list holds them.
  std::vector<std::string> SelectedLines() const;
  // Asks for room for this many lines and this many characters a line.
  void SetVisibleSize(int lines, int characters);

  QSize sizeHint() const override;

  // The lists' fixed-pitch font: Courier New where it exists, the
  // system's typewriter face otherwise.
  static QFont FixedFont();

 private:
  int visibleLines_ = 3;
  int visibleCharacters_ = 20;
};

}  // namespace korvane::ui
