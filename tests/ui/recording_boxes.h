// Boxes that nobody has to click: every box is recorded and answered at
// once, file choices come from a queue.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "ui/boxes.h"

namespace korvane::test {

class RecordingBoxes : public ui::Boxes {
 public:
  struct Shown {
    ui::BoxIcon icon;
    QString caption;
    QString text;
  };

  void Message(QWidget*, ui::BoxIcon icon, const QString& caption, const QString& text, bool) override {
    shown.push_back({icon, caption, text});
    if (onMessage) onMessage();
  }
  bool Confirm(QWidget*, const QString& caption, const QString& text, ui::BoxIcon icon,
               ui::BoxDefault answer) override {
    shown.push_back({icon, caption, text});
    confirmDefaults.push_back(answer);
    if (onConfirm) onConfirm();
    return confirmAnswer;
  }
  // Answers from `presses` in turn; with none left, the last button, so
  // that a box asked again and again still ends.
  int Choose(QWidget*, ui::BoxIcon icon, const QString& caption, const QString& text,
             const QStringList& buttons) override {
    shown.push_back({icon, caption, text});
    offered.push_back(buttons);
    if (onChoose) onChoose();
    if (presses.empty()) return static_cast<int>(buttons.size()) - 1;
    const int press = presses.front();
    presses.pop_front();
    return press;
  }
  std::optional<QString> ChooseFile(const ui::FileRequest& request) override {
    requests.push_back(request);
    if (choices.empty()) return std::nullopt;
    const bool chosen = choices.front().has_value();
    const QString path = choices.front().value_or(QString());
    choices.pop_front();
    if (!chosen) return std::nullopt;
    return path;
  }
  void RunModal(QDialog& dialog) override { modals.push_back(dialog.objectName()); }

  std::vector<Shown> shown;
  std::vector<ui::FileRequest> requests;
  std::vector<QString> modals;  // object names of the dialogs run
  std::deque<std::optional<QString>> choices;
  std::vector<QStringList> offered;  // the buttons of each Choose box
  std::deque<int> presses;
  std::function<void()> onChoose;  // runs inside the box, before the answer
  bool confirmAnswer = true;
  std::vector<ui::BoxDefault> confirmDefaults;  // what Return would answer, per Confirm box
  std::function<void()> onConfirm;  // runs inside the box, before the answer
  std::function<void()> onMessage;  // runs inside the box, as a nested loop would
};

}  // namespace korvane::test
