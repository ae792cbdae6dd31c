// The real file chooser: the kind's filters and extension reach the dialog,
// and a name that does not exist asks first where the kind wants it.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "support/temp_directory.h"
#include "core/messages.h"
#include "ui/boxes.h"
#include "ui/file_kinds.h"

using korvane::test::TempDirectory;
using namespace korvane;
using namespace korvane::ui;

namespace {

// Runs `answer` on the next modal window of type T once it is up.
template <typename T>
void WhenShown(std::function<void(T*)> answer) {
  // The modal call under test blocks in its own event loop, so the answer has to be queued before
  // that call and fires inside its loop. `answer` is captured by value because this function
  // returns long before the timer runs.
  QTimer::singleShot(50, [answer] {
    auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
    // No modal window yet, or one of another type on top: look again 50 ms later. There is no
    // limit on the tries.
    if (!window) {
      WhenShown<T>(answer);
      return;
    }
    answer(window);
  });
}

// Types the name into the dialog's file name field, as a user would.
void ChooseIn(QFileDialog* dialog, const QString& path) {
  // This is the object name inside Qt's own widget dialog; a native system dialog has no such
  // child, and the check then fails.
  auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
  QVERIFY(name);
  name->setText(path);
  // QFileDialog keeps accept() protected, so it is invoked by name. The call is direct: it returns
  // only after any box that accept itself opens has been answered.
  QMetaObject::invokeMethod(dialog, "accept");
}

}  // namespace

class BoxesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void TheDialogOffersTheKindsFiltersAndExtension() {
    TempDirectory directory("korvane-boxes");
    auto boxes = MakeQtBoxes();
    QStringList filters;
    QString suffix;
    QString folder;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
      filters = dialog->nameFilters();
      suffix = dialog->defaultSuffix();
      // absolutePath() gives no trailing slash, while the directory string it is compared with
      // ends in one.
      folder = dialog->directory().absolutePath() + "/";
      dialog->reject();
    });
    const FileRequest request = FileRequestFor(FileKind::kDisk0, directory.Directory(), korvane::kEnglish);
    QVERIFY(!boxes->ChooseFile(request));
    QCOMPARE(filters, QStringList({"Disk images (*.fd)", "All files (*)"}));
    QCOMPARE(suffix, QString("fd"));
    QCOMPARE(folder, QString::fromStdString(directory.Directory()));
  }

  void ANewNameAsksBeforeItIsTaken() {
    TempDirectory directory("korvane-boxes");
    auto boxes = MakeQtBoxes();
    const QString fresh = QString::fromStdString(directory.Path("fresh.k7"));
    // Declined, the dialog comes back; accepted, the name is the choice.
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
      ChooseIn(dialog, fresh);
      // Queued only after ChooseIn has returned, because this question comes once the dialog's
      // accept is over. The replace question of a save dialog comes during accept and must be
      // queued before it.
      WhenShown<QMessageBox>([&](QMessageBox* box) {
        box->button(QMessageBox::Cancel)->click();
        WhenShown<QFileDialog>([&](QFileDialog* again) {
          ChooseIn(again, fresh);
          WhenShown<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
        });
      });
    });
    const std::optional<QString> chosen = boxes->ChooseFile(FileRequestFor(FileKind::kTape, directory.Directory(), 1));
    QVERIFY(chosen);
    QCOMPARE(QFileInfo(*chosen).absoluteFilePath(), fresh);
  }

  void SnapshotsTakeANewNameWithoutAsking() {
    TempDirectory directory("korvane-boxes");
    auto boxes = MakeQtBoxes();
    const QString fresh = QString::fromStdString(directory.Path("new.mrx"));
    // No answer for a message box is queued: if a question did come up, nothing would close it and
    // ChooseFile would not return.
    WhenShown<QFileDialog>([&](QFileDialog* dialog) { ChooseIn(dialog, fresh); });
    const std::optional<QString> chosen =
        boxes->ChooseFile(FileRequestFor(FileKind::kSnapshot, directory.Path("korvane.mrx"), 0));
    QVERIFY(chosen);
    QCOMPARE(QFileInfo(*chosen).absoluteFilePath(), fresh);
  }

  // The exit's box ends only by one of its buttons: Escape and the close
  // box leave it up.
  void AChoiceBoxEndsOnlyByItsButtons() {
    auto boxes = MakeQtBoxes();
    bool stayedUp = false;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
      QTest::keyClick(box, Qt::Key_Escape);
      box->close();
      // Read before the click below, which ends the box and would hide it in any case.
      stayedUp = box->isVisible();
      // Button 1 is "Save as...", and Choose returns the position in the list it was given, hence
      // the expected 1.
      box->buttons().at(1)->click();
    });
    QCOMPARE(boxes->Choose(nullptr, BoxIcon::kWarning, "Warning", "text", {"Retry", "Save as...", "Discard"}), 1);
    QVERIFY(stayedUp);
  }

  // A question whose yes cannot be taken back answers no to a hurried
  // Return or Space; the others keep OK as their default.
  void ReturnAndSpacePressTheDefaultAnswer() {
    struct Case {
      Qt::Key key;
      BoxDefault answer;
      bool ok;
    };
    for (const Case c : {Case{Qt::Key_Return, BoxDefault::kCancel, false}, Case{Qt::Key_Space, BoxDefault::kCancel, false},
                         Case{Qt::Key_Return, BoxDefault::kOk, true}, Case{Qt::Key_Space, BoxDefault::kOk, true}}) {
      auto boxes = MakeQtBoxes();
      WhenShown<QMessageBox>([&](QMessageBox* box) {
        QWidget* focused = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(c.key == Qt::Key_Space ? focused : static_cast<QWidget*>(box), c.key);
        // A key the box ignored must not leave the test waiting.
        if (box->isVisible()) box->done(QMessageBox::Abort);
      });
      QCOMPARE(boxes->Confirm(nullptr, "Confirmation", "May Korvane write it?", BoxIcon::kWarning, c.answer), c.ok);
    }
  }

  void ASaveDialogAsksBeforeReplacing() {
    TempDirectory directory("korvane-boxes");
    // The file must be on disk beforehand, or there would be nothing to replace and no question.
    directory.WriteText("old.fd", "");
    const QString existing = QString::fromStdString(directory.Path("old.fd"));
    auto boxes = MakeQtBoxes();
    bool asked = false;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
      // The question comes up inside the dialog's accept.
      WhenShown<QMessageBox>([&](QMessageBox* box) {
        asked = true;
        box->button(QMessageBox::Yes)->click();
      });
      ChooseIn(dialog, existing);
    });
    FileRequest request = FileRequestFor(FileKind::kDisk0, directory.Directory(), korvane::kEnglish);
    // The same disk request as for opening; this flag alone turns it into a save dialog.
    request.save = true;
    const std::optional<QString> chosen = boxes->ChooseFile(request);
    QVERIFY(asked);
    QVERIFY(chosen);
    QCOMPARE(QFileInfo(*chosen).absoluteFilePath(), existing);
  }
};

QTEST_MAIN(BoxesTest)
#include "boxes_test.moc"
