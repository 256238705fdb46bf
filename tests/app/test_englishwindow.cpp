// The window in English, through its tabs, its menus, a device's answers and its dialogs: no
// text a person reads is left in Chinese, except what the definition files bring (parameter
// names, values, notes), and no caption is cut at 1024×768.

#include "app/cutcaptions.h"
#include "app/mainwindow.h"
#include "app/qttranslations.h"
#include "app/recordingdialogs.h"
#include "app/windowplacement.h"
#include "app/windowtesting.h"
#include "core/gbk.h"
#include "i18n/translation.h"
#include "support/dtusimprocess.h"
#include "support/examplefiles.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace
{
// Matches runs of the CJK Symbols and Punctuation, CJK Unified Ideographs and Halfwidth and
// Fullwidth Forms blocks, so both ideographs and full-width punctuation such as "，" count as
// Chinese left behind.
const QRegularExpression
    ChineseRun(QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]+"));

// Where a text was seen, and the text.
struct Seen {
    // where names the control, sometimes with a suffix such as " tooltip", and appears in the
    // failure message before the text.
    QString where, text;
};

// Empty texts are dropped, so a widget with no caption, tooltip or placeholder adds no entry to
// the report.
void addText(QList<Seen> &seen, const QString &where, const QString &text)
{
    if (!text.isEmpty())
        seen.append({where, text});
}

// A menu is searched whether or not it is open, so items a person only sees after clicking are
// checked too.
void addMenu(QList<Seen> &seen, const QMenu *menu)
{
    addText(seen, ControlName(menu), menu->title());
    for (const QAction *action : menu->actions()) {
        addText(seen, ControlName(action), action->text());
        // A tooltip equal to the text with its '&' mnemonics removed is Qt's default copy of the
        // text and would only repeat it. It is skipped, and only a tooltip set on its own is
        // checked. The text is copied before remove() because remove() changes the string it is
        // called on.
        addText(seen, ControlName(action),
                action->toolTip() == QString(action->text()).remove('&') ? QString() : action->toolTip());
    }
    // Labels placed inside a menu show text that no QAction carries.
    for (const QLabel *label : menu->findChildren<QLabel *>())
        addText(seen, ControlName(label), label->text());
}

// Every text the window shows now: the visible widgets' captions, titles, tooltips, headers,
// lists and displays, and every menu's items.
QList<Seen> shownTexts(QWidget &window)
{
    QList<Seen> seen;
    addText(seen, "window title", window.windowTitle());
    for (QWidget *w : window.findChildren<QWidget *>()) {
        // Only what is visible now counts. Hidden pages are checked when everyPage makes them
        // current.
        if (!w->isVisible())
            continue;
        const QString where = ControlName(w);
        // Every visible widget's tooltip is read, whatever its type, before the type-specific
        // text.
        addText(seen, where + " tooltip", w->toolTip());
        // The casts are tried in order and only the first match adds its text, so each widget adds
        // at most one kind of caption besides its tooltip.
        if (auto *label = qobject_cast<QLabel *>(w))
            addText(seen, where, label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            addText(seen, where, button->text());
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            addText(seen, where, group->title());
        else if (auto *bar = qobject_cast<QTabBar *>(w)) {
            // A hidden tab, such as the extended tab before a definition file names one, adds
            // nothing.
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i))
                    addText(seen, where, bar->tabText(i));
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // Every item of a list is checked, not just the current one, because a person can open
            // the list and read them all.
            for (int i = 0; i < combo->count(); ++i)
                addText(seen, where, combo->itemText(i));
        } else if (auto *line = qobject_cast<QLineEdit *>(w)) {
            addText(seen, where, line->text());
            addText(seen, where, line->placeholderText());
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
            addText(seen, where, plain->toPlainText());
        else if (auto *rich = qobject_cast<QTextEdit *>(w))
            addText(seen, where, rich->toPlainText());
        else if (auto *header = qobject_cast<QHeaderView *>(w)) {
            // A header view with no model yet has no captions to read.
            if (header->model())
                for (int i = 0; i < header->count(); ++i)
                    addText(seen, where, header->model()->headerData(i, header->orientation()).toString());
        }
    }
    // Menus are collected after the widgets, whether or not they are visible.
    for (const QMenu *menu : window.findChildren<QMenu *>())
        addMenu(seen, menu);
    return seen;
}

} // namespace

// Each test builds its own window. The temporary copy of the examples, the simulator and the
// definition files' text are set up once in initTestCase and shared.
class TestEnglishWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    // Started once with a pty. Both tests open the window's port on its ptyPath.
    DtuSimProcess sim_;
    QString definitionFiles_; // the examples' texts: what may stay Chinese

    // The texts with Chinese left in them, once what the definition files bring is taken out.
    QStringList chineseIn(const QList<Seen> &seen) const
    {
        // Each text adds at most one line, at its first Chinese run that neither appears anywhere
        // in the definition files nor is the exempt run. The text is cut to 200 characters to keep
        // the report short.
        QStringList left;
        for (const Seen &s : seen) {
            for (const QRegularExpressionMatch &run : ChineseRun.globalMatch(s.text))
                if (!definitionFiles_.contains(run.captured()) && run.captured() != u"中文") {
                    left << s.where + ": " + s.text.left(200);
                    break;
                }
        }
        // The same text shows on several pages and in both passes, so it is reported once.
        left.removeDuplicates();
        return left;
    }

    void checkEnglish(MainWindow &window, const QString &when)
    {
        const QStringList left = chineseIn(shownTexts(window));
        QVERIFY2(left.isEmpty(), qPrintable(when + ":\n" + left.join('\n')));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The translations are installed before any window is built, so each window's captions are
        // made in English.
        QVERIFY(InstallLanguage(*qApp, Language::English));
        QVERIFY(InstallQtTranslations(*qApp, Language::English));
        QCOMPARE(QLocale().language(), QLocale::English);
        QVERIFY(CopyExamples(QDir(dir_.path())));
        // The temporary copy of the examples becomes the current directory for every window built
        // later.
        QDir::setCurrent(dir_.path());
        for (const char *name : {"main.txt", "ext.txt"}) {
            QFile file(dir_.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The files are read as GBK and joined into one string, so a run found in either file
            // may stay Chinese.
            definitionFiles_ += fromGbk(file.readAll());
        }
        // The simulator takes the examples folder's own script and definitions, not the temporary
        // copies.
        QVERIFY(sim_.start({"--pty", "--script", ExamplesFolder() + "/script.js", "--defs",
                            ExamplesFolder() + "/main.txt"}));
    }

    // Every tab before and after the window talks to a device, each button of each tab pressed
    // once, at 1024×768.
    void everyScreenIsEnglishAndFits()
    {
        RecordingDialogs dialogs;
        MainWindow window(dialogs);
        window.setGeometry(InitialWindowGeometry({756, 768}, QRect(0, 0, 1024, 768), 30));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        dialogs.fileToOpen = dir_.filePath("main.txt");
        // N5 loads fileToOpen through the recording dialogs. The extended table loaded from it
        // makes the extra tab appear, so it is checked too.
        find<QAction>(window, "N5")->trigger();
        QVERIFY(window.session().extendedTableLoaded());

        QTabWidget *tabs = find<QTabWidget>(window, "PageControl1");
        QStringList cut;
        // processEvents lets the new page lay out and show before its texts and captions are read.
        // Cut captions are collected, not asserted, so one failure lists every page.
        const auto everyPage = [&](const QString &when) {
            for (int page = 0; page < tabs->count(); ++page) {
                tabs->setCurrentIndex(page);
                QCoreApplication::processEvents();
                checkEnglish(window, QStringLiteral("%1, page %2").arg(when).arg(page));
                for (const QString &c : cutCaptions(window))
                    cut << QStringLiteral("%1, page %2: %3").arg(when, QString::number(page), c);
            }
        };
        // The first pass runs before any link exists, with the port closed.
        everyPage("closed");

        QVERIFY(openPort(window, sim_.ptyPath));
        // These buttons are left unpressed so the link stays open for the rest of the pass.
        const QStringList left = {"Button3", "Button15", "Button18"}; // the link stays as it is
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            QCoreApplication::processEvents();
            // Each visible, enabled button is pressed once so that its results, log lines and
            // dialogs appear and are checked in the "open" pass.
            for (QPushButton *button : tabs->widget(page)->findChildren<QPushButton *>())
                if (button->isVisible() && button->isEnabled() && !left.contains(button->objectName()))
                    button->click();
        }
        tabs->setCurrentIndex(0);
        // A read fills the table with the device's answers before the second pass.
        find<QPushButton>(window, "btRead")->click();
        everyPage("open");
        checkEnglish(window, "dialogs so far");
        // The recorded boxes never appear as widgets, so their texts are checked on their own.
        QVERIFY2(chineseIn([&] {
                     QList<Seen> boxes;
                     for (const QString &text : dialogs.messages + dialogs.errors + dialogs.questions)
                         boxes.append({"dialog", text});
                     return boxes;
                 }())
                     .isEmpty(),
                 qPrintable((dialogs.messages + dialogs.errors + dialogs.questions).join('\n')));
        cut.removeDuplicates();
        // Captions that grew in English widen the window; it must still fit the screen.
        const QSize least = window.minimumSizeHint();
        // The 30 px left for the title bar matches the height InitialWindowGeometry was given
        // above.
        QVERIFY2(least.width() <= 1024 && least.height() <= 768 - 30,
                 qPrintable(QStringLiteral("the window needs %1x%2").arg(least.width()).arg(least.height())));
        QVERIFY2(cut.isEmpty(), qPrintable("cut at 1024x768:\n" + cut.join('\n')));
    }

    // The menu's questions and file dialogs, a file that cannot be loaded, an action without a
    // link: each box's texts and each file dialog's filter.
    void everyDialogIsEnglish()
    {
        RecordingDialogs dialogs;
        // Every question is answered No, so a command that asks first never goes on to act.
        dialogs.answer = false;
        MainWindow window(dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QFile broken(dir_.filePath("broken.txt"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The JSON is cut off, so loading this file fails and its error box is among those
        // checked.
        broken.write("{\"Params\": [");
        broken.close();
        dialogs.fileToOpen = broken.fileName();
        for (const char *item : {"N5", "N1", "ba1", "N4", "N7", "N3", "SaveDisplays"})
            find<QAction>(window, item)->trigger();
        find<QAction>(window, "AppendLog")->setChecked(true);
        find<QPushButton>(window, "btRead")->click();
        find<QPushButton>(window, "btWrite")->click();
        // The device commands ask first (answered No here) once there is a link.
        QVERIFY(openPort(window, sim_.ptyPath));
        for (const char *item : {"N1", "N6"})
            find<QAction>(window, item)->trigger();

        QList<Seen> shown;
        for (const QString &text : dialogs.messages + dialogs.errors + dialogs.questions +
                                       dialogs.openRequests + dialogs.saveRequests + dialogs.appendRequests)
            shown.append({"dialog", QString(text).remove(dir_.path())});
        // These checks make sure the actions above really produced errors, questions and file
        // dialogs, so an empty record cannot pass by default.
        QVERIFY(!dialogs.errors.isEmpty());
        QVERIFY(!dialogs.questions.isEmpty());
        QVERIFY(!dialogs.openRequests.isEmpty());
        const QStringList left = chineseIn(shown);
        QVERIFY2(left.isEmpty(), qPrintable(left.join('\n')));
        checkEnglish(window, "after the dialogs");
    }
};

QTEST_MAIN(TestEnglishWindow)
#include "test_englishwindow.moc"
