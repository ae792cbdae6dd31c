// The two help texts, the help window that lists them and the About box.
#include <algorithm>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "core/messages.h"
#include "ui/about_dialog.h"
#include "ui/help_texts.h"
#include "ui/help_window.h"

using korvane::MessageText;
using korvane::ui::AboutDialog;
using korvane::ui::HelpEntries;
using korvane::ui::HelpText;
using korvane::ui::HelpWindow;

namespace {

QString Row(int row, int language) { return QString::fromUtf8(MessageText(row, language)); }

// The lines of a text: everything up to each line feed.
QStringList Lines(const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  lines.removeLast();
  return lines;
}

const QString kRule = QStringLiteral("\\");

struct Section {
  QString heading;
  QStringList body;  // from the line after the rule to the next heading's gap
  bool isMenu;
};

// Cuts a text into its sections at the rule lines; fails the test when the
// gaps between sections are not one or two empty lines.
QList<Section> Sections(const QStringList& lines) {
  QList<int> rules;
  for (int i = 0; i < lines.size(); ++i) {
    if (lines[i] == kRule) rules.append(i);
  }
  QList<Section> sections;
  for (int s = 0; s < rules.size(); ++s) {
    const int first = rules[s] + 1;
    int end = s + 1 < rules.size() ? rules[s + 1] - 1 : lines.size();  // the next heading
    int gap = 0;
    while (end > first && lines[end - 1].isEmpty()) {
      --end;
      ++gap;
    }
    if (s + 1 < rules.size() && (gap < 1 || gap > 2)) {
      qWarning("section %d ends with %d empty lines", s + 1, gap);
      return {};
    }
    const bool isMenu = s >= 3 && s <= 7;  // File, View, Options, Tools, Help
    sections.append({lines[rules[s] - 1], lines.mid(first, end - first), isMenu});
  }
  return sections;
}

}  // namespace

class HelpTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void textLayout_data();
  void textLayout();
  void sectionBodies_data();
  void sectionBodies();
  void textsDescribeTheirOwnFiles_data();
  void textsDescribeTheirOwnFiles();
  void entriesOfEdgeLines();
  void helpWindowListsEveryLine_data();
  void helpWindowListsEveryLine();
  void helpWindowIsModelessAndGoesAwayWhenClosed();
  void helpWindowListFillsTheWindow();
  void helpWindowFindsText();
  void aboutBoxTexts_data();
  void aboutBoxTexts();
  void aboutBoxEnds_data();
  void aboutBoxEnds();
};

// Both languages, with what their texts must hold.
static void AddLanguages() {
  QTest::addColumn<int>("language");
  QTest::addColumn<int>("lineCount");
  QTest::addColumn<QStringList>("headings");
  QTest::newRow("French") << int(korvane::kFrench) << 274
                          << QStringList{"Avertissement", "Raccourcis clavier", "Configuration du clavier",
                                         "Le menu Fichier", "Le menu Affichage", "Le menu Options", "Le menu Outils", "Le menu Aide",
                                         "Émulation de l'imprimante", "Émulation des manettes de jeu"};
  QTest::newRow("English") << int(korvane::kEnglish) << 254
                           << QStringList{"Warning", "Keyboard shortcuts", "Keyboard mapping", "File menu",
                                          "View menu", "Options menu", "Tools menu", "Help menu", "Printer emulation",
                                          "Joystick emulation"};
}

void HelpTest::textLayout_data() { AddLanguages(); }

void HelpTest::textLayout() {
  QFETCH(int, language);
  QFETCH(int, lineCount);
  QFETCH(QStringList, headings);
  const QString text = QString::fromUtf8(HelpText(language));

  QVERIFY(text.endsWith(QLatin1Char('\n')));
  const QStringList lines = Lines(text);
  QCOMPARE(lines.size(), lineCount);
  QVERIFY(lines.first().isEmpty());
  QVERIFY(lines[lines.size() - 1].isEmpty());
  QVERIFY(lines[lines.size() - 2].isEmpty());
  QVERIFY(!lines[lines.size() - 3].isEmpty());

  // Every line is counted in characters: the accents are two bytes each.
  for (const QString& line : lines) QVERIFY2(line.size() <= 83, qPrintable(line));

  QStringList found;
  for (int i = 1; i < lines.size(); ++i) {
    if (lines[i] == kRule) found.append(lines[i - 1]);
  }
  QCOMPARE(found, headings);
  // Only whole rule lines start with a backslash: the window would turn any
  // other such line into a rule too.
  for (const QString& line : lines) {
    if (line.startsWith(QLatin1Char('\\'))) QCOMPARE(line, kRule);
  }
}

void HelpTest::sectionBodies_data() { AddLanguages(); }

// After its first entry a section holds only entries ("- ") and their
// further lines, indented; in the menu sections by exactly two spaces, the
// other sections may also hold indented tables. The lines before the first
// entry introduce the section.
void HelpTest::sectionBodies() {
  QFETCH(int, language);
  const QList<Section> sections = Sections(Lines(QString::fromUtf8(HelpText(language))));
  QCOMPARE(sections.size(), 10);
  for (const Section& section : sections) {
    QVERIFY2(!section.body.isEmpty(), qPrintable(section.heading));
    bool inEntries = false;
    for (const QString& line : section.body) {
      const QString where = section.heading + QStringLiteral(": ") + line;
      QVERIFY2(!line.trimmed().isEmpty(), qPrintable(where));
      if (line.startsWith(QLatin1String("- "))) {
        inEntries = true;
      } else if (inEntries) {
        QVERIFY2(line.startsWith(QLatin1String("  ")), qPrintable(where));
        if (section.isMenu) QVERIFY2(!line.at(2).isSpace(), qPrintable(where));
      }
    }
    QVERIFY2(inEntries, qPrintable(section.heading));
  }
  // One entry per shortcut, per File command and per Help command, in order.
  auto entryCount = [](const Section& s) {
    return std::count_if(s.body.begin(), s.body.end(), [](const QString& l) { return l.startsWith("- "); });
  };
  QCOMPARE(entryCount(sections[1]), 10);
  QCOMPARE(entryCount(sections[3]), 16);
  QCOMPARE(entryCount(sections[4]), 3);
  QCOMPARE(entryCount(sections[5]), 2);
  QCOMPARE(entryCount(sections[6]), 3);
  QCOMPARE(entryCount(sections[7]), 4);
}

void HelpTest::textsDescribeTheirOwnFiles_data() {
  QTest::addColumn<int>("language");
  QTest::addColumn<QStringList>("fileMenuLabels");
  QTest::addColumn<QStringList>("shortcutKeys");
  // The entries name the File commands by their menu labels (shortcut names
  // left out) and the shortcuts by the keys' names.
  QTest::newRow("French") << int(korvane::kFrench)
                          << QStringList{"Charger cassette...", "Charger et lancer une cassette...", "Retirer cassette", "Charger disquette 0...",
                                         "Retirer disquette 0", "Charger disquette 1...", "Retirer disquette 1", "Fichiers récents",
                                         "Copier l'écran...", "Sauver état actuel...", "Restaurer état...",
                                         "Simuler le clavier...", "Pause processeur", "Initialisation prog.",
                                         "Démarrage à froid", "Quitter"}
                          << QStringList{"Pause", "Échap", "Arrêt Défil", "F12", "F11", "F9", "F8",
                                         "Page précédente", "Page suivante", "Tab"};
  QTest::newRow("English") << int(korvane::kEnglish)
                           << QStringList{"Load tape...", "Load and run a tape...", "Unload tape", "Load disk 0...", "Unload disk 0",
                                          "Load disk 1...", "Unload disk 1", "Recent files", "Save screenshot...",
                                          "Save snapshot...", "Restore snapshot...", "Simulate keyboard...",
                                          "Processor pause", "Reset program", "Hard reset", "Exit"}
                           << QStringList{"Pause", "Esc", "Scroll Lock", "F12", "F11", "F9", "F8", "Page Up",
                                          "Page Down", "Tab"};
}

// The entries come in menu order and the texts name the files Korvane
// really reads and writes, where the user will look for them.
void HelpTest::textsDescribeTheirOwnFiles() {
  QFETCH(int, language);
  QFETCH(QStringList, fileMenuLabels);
  QFETCH(QStringList, shortcutKeys);
  const QString text = QString::fromUtf8(HelpText(language));
  const QList<Section> sections = Sections(Lines(text));
  QCOMPARE(sections.size(), 10);

  auto entryStarts = [](const Section& s) {
    QStringList starts;
    for (const QString& line : s.body) {
      if (line.startsWith("- ")) starts.append(line.mid(2).section(QStringLiteral(" :"), 0, 0).section(':', 0, 0));
    }
    return starts;
  };
  QCOMPARE(entryStarts(sections[3]), fileMenuLabels);
  QCOMPARE(entryStarts(sections[1]), shortcutKeys);

  for (const char* name : {"korvane01.mrx", "korvane99.mrx", "korvane01.bmp", "korvane99.bmp", "korvane.key",
                           "korvane.ini", "korvane-printer.txt", "rom/", "mc10.rom", "alice32.rom",
                           "ef9345-charset.rom", "16384", ".k7", ".c10", ".cas", ".wav", ".txt", ".fd", "SDL",
                           "KORVANE MONITOR 1.0"}) {
    QVERIFY2(text.contains(QLatin1String(name)), name);
  }
  QVERIFY(sections[8].body.join(' ').contains(QLatin1String("korvane-printer.txt")));
}

// The window's conversion of lines it never meets in the shipped texts.
void HelpTest::entriesOfEdgeLines() {
  const QString longLine(2000, QLatin1Char('x'));
  const QStringList entries =
      HelpEntries(QStringLiteral("\n\\anything\nab\n") + longLine + QStringLiteral("\nno line feed"));
  QCOMPARE(entries.size(), 4);
  QCOMPARE(entries[0], QStringLiteral("    "));
  QCOMPARE(entries[1], QStringLiteral("    ") + QString(120, QLatin1Char('-')));
  QCOMPARE(entries[2], QStringLiteral("    ab"));
  QCOMPARE(entries[3], QStringLiteral("    ") + QString(1019, QLatin1Char('x')));
  QVERIFY(HelpEntries(QString()).isEmpty());
  QVERIFY(HelpEntries(QStringLiteral("no line feed")).isEmpty());
}

void HelpTest::helpWindowListsEveryLine_data() { AddLanguages(); }

void HelpTest::helpWindowListsEveryLine() {
  QFETCH(int, language);
  QFETCH(int, lineCount);
  QFETCH(QStringList, headings);
  HelpWindow window(language);
  window.setAttribute(Qt::WA_DeleteOnClose, false);  // on the stack here

  QCOMPARE(window.windowTitle(), Row(korvane::kMessageHelpCaption, language));
  auto* list = window.findChild<QListWidget*>(QStringLiteral("helpText"));
  QVERIFY(list);
  QCOMPARE(list->accessibleName(), Row(korvane::kMessageHelpCaption, language));
  QCOMPARE(list->count(), lineCount);

  const QStringList lines = Lines(QString::fromUtf8(HelpText(language)));
  const QString rule = QStringLiteral("    ") + QString(120, QLatin1Char('-'));
  QStringList ruled;
  for (int i = 0; i < list->count(); ++i) {
    const QString entry = list->item(i)->text();
    QVERIFY(entry.startsWith(QLatin1String("    ")));
    if (lines[i] == kRule) {
      QCOMPARE(entry, rule);
      QCOMPARE(entry.size(), 124);
      ruled.append(list->item(i - 1)->text().mid(4));
    } else {
      QCOMPARE(entry, QStringLiteral("    ") + lines[i]);
    }
  }
  QCOMPARE(ruled, headings);
  QCOMPARE(list->item(0)->text(), QStringLiteral("    "));
}

void HelpTest::helpWindowIsModelessAndGoesAwayWhenClosed() {
  QPointer<HelpWindow> window = new HelpWindow(korvane::kEnglish);
  QVERIFY(!window->isModal());
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window));
  window->close();
  QTRY_VERIFY(window.isNull());

  // Esc, which a dialog turns into reject(), must not leave a hidden window
  // behind either: the main window would never open the help again.
  window = new HelpWindow(korvane::kFrench);
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window));
  QTest::keyClick(window->findChild<QListWidget*>(QStringLiteral("helpText")), Qt::Key_Escape);
  QTRY_VERIFY(window.isNull());
}

void HelpTest::helpWindowListFillsTheWindow() {
  HelpWindow window(korvane::kEnglish);
  window.setAttribute(Qt::WA_DeleteOnClose, false);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* list = window.findChild<QListWidget*>(QStringLiteral("helpText"));
  auto* search = window.findChild<QLineEdit*>(QStringLiteral("helpSearch"));
  QVERIFY(search);
  // The search field on top, the text under it to the window's edges, with
  // no scroll bar across: every line fits.
  QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  for (const QSize size : {QSize(300, 200), QSize(900, 700)}) {
    window.resize(size);
    QTRY_COMPARE(list->geometry(), window.rect().adjusted(0, search->height(), 0, 0));
  }
}

// Typing in the search field goes to the first line that holds it; Enter
// to the next one, round to the first again.
void HelpTest::helpWindowFindsText() {
  HelpWindow window(korvane::kEnglish);
  window.setAttribute(Qt::WA_DeleteOnClose, false);
  auto* list = window.findChild<QListWidget*>(QStringLiteral("helpText"));
  auto* search = window.findChild<QLineEdit*>(QStringLiteral("helpSearch"));
  QTest::keyClicks(search, "scroll lock");
  const int first = list->currentRow();
  QVERIFY(list->currentItem()->text().contains("Scroll Lock"));
  QStringList hits;
  for (int row = 0; row < list->count(); ++row)
    if (list->item(row)->text().contains("scroll lock", Qt::CaseInsensitive)) hits << QString::number(row);
  QTest::keyClick(search, Qt::Key_Return);
  QCOMPARE(list->currentRow(), hits.size() > 1 ? hits[1].toInt() : first);
  QVERIFY(!window.FindNext("no such words in the help"));
}

void HelpTest::aboutBoxTexts_data() {
  QTest::addColumn<int>("language");
  QTest::addColumn<QString>("versionTitle");
  QTest::newRow("French") << int(korvane::kFrench) << QStringLiteral("Korvane - Version 2024.05.17");
  QTest::newRow("English") << int(korvane::kEnglish) << QStringLiteral("Korvane - Version 2024.05.17");
}

void HelpTest::aboutBoxTexts() {
  QFETCH(int, language);
  QFETCH(QString, versionTitle);
  AboutDialog about(language, QStringLiteral("2024.05.17"));
  QPixmap icon(64, 64);
  icon.fill(Qt::green);
  about.SetIcon(icon);

  QVERIFY(about.isModal());
  QCOMPARE(about.windowTitle(), Row(korvane::kMessageAboutCaption, language));
  auto group = [&](const char* name) { return about.findChild<QGroupBox*>(QLatin1String(name)); };
  auto label = [&](const char* name) { return about.findChild<QLabel*>(QLatin1String(name)); };
  QVERIFY(group("aboutVersionGroup") && group("licenceGroup"));
  QCOMPARE(group("aboutVersionGroup")->title(), versionTitle);
  QCOMPARE(group("licenceGroup")->title(), Row(korvane::kMessageAboutLicenceTitle, language));

  QVERIFY(label("aboutDescription") && label("aboutAuthors") && label("licenceTerms"));
  QCOMPARE(label("aboutDescription")->text(), Row(korvane::kMessageAboutDescription, language));
  QCOMPARE(label("aboutAuthors")->text(), Row(korvane::kMessageAboutAuthors, language));
  QVERIFY(label("aboutAuthors")->text().count('\n') >= 2);
  QCOMPARE(label("licenceTerms")->text(), Row(korvane::kMessageAboutTerms, language));
  QVERIFY(label("aboutDescription")->alignment() & Qt::AlignHCenter);
  QVERIFY(label("aboutAuthors")->alignment() & Qt::AlignHCenter);
  QVERIFY(label("licenceTerms")->wordWrap());
  // The texts sit inside their frames.
  QVERIFY(group("aboutVersionGroup")->isAncestorOf(label("aboutDescription")) && group("aboutVersionGroup")->isAncestorOf(label("aboutAuthors")));
  QVERIFY(group("licenceGroup")->isAncestorOf(label("licenceTerms")));
  // Where the settings and ROM images are, under the authors.
  const QString home = QStringLiteral("/home/someone/.local/share/korvane/");
  about.SetProgramDirectory(home);
  QVERIFY(label("programDirectory") && group("aboutVersionGroup")->isAncestorOf(label("programDirectory")));
  // And where the language, which a first run takes from the locale, is changed.
  QCOMPARE(label("programDirectory")->text(), Row(korvane::kMessageAboutProgramDirectory, language).replace("%s", home) +
                                                  "\n" + Row(korvane::kMessageAboutLanguage, language));
  QVERIFY(label("programDirectory")->text().startsWith(language == korvane::kFrench ? "Dossier du programme" : "Program folder"));

  auto* ok = about.findChild<QPushButton*>(QStringLiteral("ok"));
  QVERIFY(ok);
  QCOMPARE(ok->text(), QStringLiteral("&OK"));
  QVERIFY(ok->isDefault());

  // Wide rather than tall, like the box it stands for, and every text as
  // tall as its wrapped lines, the icon beside them taking its room.
  about.show();
  QVERIFY(QTest::qWaitForWindowExposed(&about));
  QVERIFY(about.width() > about.height());
  for (const char* name : {"aboutDescription", "aboutAuthors", "licenceTerms", "programDirectory"}) {
    QVERIFY2(label(name)->height() >= label(name)->heightForWidth(label(name)->width()), name);
  }
}

void HelpTest::aboutBoxEnds_data() {
  QTest::addColumn<int>("how");  // 0 OK clicked, 1 Enter, 2 Esc, 3 close box
  QTest::addColumn<int>("result");
  QTest::newRow("OK") << 0 << int(QDialog::Accepted);
  QTest::newRow("Enter") << 1 << int(QDialog::Accepted);
  QTest::newRow("Esc") << 2 << int(QDialog::Rejected);
  QTest::newRow("close box") << 3 << int(QDialog::Rejected);
}

void HelpTest::aboutBoxEnds() {
  QFETCH(int, how);
  QFETCH(int, result);
  AboutDialog about(korvane::kEnglish, QStringLiteral("1.0"));
  about.setResult(-1);
  about.show();
  QVERIFY(QTest::qWaitForWindowExposed(&about));
  switch (how) {
    case 0: QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton); break;
    case 1: QTest::keyClick(&about, Qt::Key_Return); break;
    case 2: QTest::keyClick(&about, Qt::Key_Escape); break;
    default: about.close(); break;
  }
  QTRY_VERIFY(!about.isVisible());
  QCOMPARE(about.result(), result);
}

QTEST_MAIN(HelpTest)
#include "help_test.moc"
