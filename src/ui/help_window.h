// The help window: the help text of one language, one list entry per line.
#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;

namespace korvane::ui {

// The list entries for a help text: one per line feed, each four spaces
// followed by the line (at most kHelpEntryLineLimit characters of it); a
// line starting with a backslash becomes a rule of dashes. Text after the
// last line feed is not a line.
QStringList HelpEntries(const QString& text);

constexpr int kHelpEntryLineLimit = 1019;
constexpr int kHelpRuleLength = 120;

// Modeless and resizable; it deletes itself when closed, so the main window
// keeps a QPointer to it and opens a new one next time.
class HelpWindow : public QDialog {
  Q_OBJECT

 public:
  explicit HelpWindow(int language, QWidget* parent = nullptr);

 // The next line from the one selected that holds `text`, whatever its
  // case, wrapping round at the end; selected and scrolled to. False when
  // no line holds it.
  bool FindNext(const QString& text, bool fromNext = true);

 private:
  void SizeToText();

  QLineEdit* search_;
  QListWidget* list_;
};

}  // namespace korvane::ui
