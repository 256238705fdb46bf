// A model-based property of the window's editor and write path, over many random sequences of
// what a person does: clicks and double clicks on rows, typing, pasting, Escape, Enter, Tab and
// the arrow keys, a list item chosen with the mouse, 设置, 批量写参数, the read-back box and a
// tab change answered either way. The window runs against a unit simulated in the test's process.
//
// The property: every set frame the unit receives carries exactly the encoding of the text the
// row showed when it was written, by an encoder of this test's own (the row's ONSET or list as
// the example file gives them), so a value nobody chose never reaches the unit; and the window
// says the read-back check passed only when the unit holds those bytes.
//
// The cases come from a fixed seed and a bounded count; RC_PARAMS overrides both
// (tools/propcheck.sh).

#include "app/mainwindow.h"
#include "app/recordingdialogs.h"
#include "app/windowtesting.h"
#include "core/gbk.h"
#include "params/paramtable.h"
#include "support/examplefiles.h"
#include "support/inprocessunit.h"
#include "support/sessiontestaccess.h"

#include <rapidcheck.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstdlib>
#include <map>

namespace
{

// What a person does next.
struct Action {
    enum Kind { Click, DoubleClick, Type, Paste, Key, Choose, Write, WriteAll, ToggleVerify, TabAway };
    Kind kind = Click;
    int number = 0;   // a row, an item, a key, the answer to the tab question
    std::string text; // typed or pasted
};

// The arrow keys, which move between rows of different kinds, come more often.
const std::vector<Qt::Key> Keys{Qt::Key_Escape, Qt::Key_Return, Qt::Key_Up,        Qt::Key_Down,
                                Qt::Key_Up,     Qt::Key_Down,   Qt::Key_Tab,       Qt::Key_Enter,
                                Qt::Key_Up,     Qt::Key_Down,   Qt::Key_Backspace, Qt::Key_Delete};

rc::Gen<std::string> genText()
{
    // Digits, dots and letters the rows' masks take or refuse, a Chinese character, a blank.
    const std::vector<std::string> pieces{"0", "1", "7",  "9", "12", "255",        "65536",   ".",   "a",
                                          "F", "x", "中", " ", "-",  "TCP Client", "8.8.4.4", "7777"};
    return rc::gen::exec([pieces] {
        std::string text;
        for (int n = *rc::gen::inRange(1, 4); n > 0; --n)
            text += *rc::gen::elementOf(pieces);
        return text;
    });
}

rc::Gen<Action> genAction()
{
    return rc::gen::exec([] {
        Action action;
        action.kind = *rc::gen::weightedElement<Action::Kind>({{6, Action::Click},
                                                               {1, Action::DoubleClick},
                                                               {5, Action::Type},
                                                               {1, Action::Paste},
                                                               {5, Action::Key},
                                                               {2, Action::Choose},
                                                               {3, Action::Write},
                                                               {1, Action::WriteAll},
                                                               {1, Action::ToggleVerify},
                                                               {1, Action::TabAway}});
        action.number = *rc::gen::inRange(0, 128);
        if (action.kind == Action::Type || action.kind == Action::Paste)
            action.text = *genText();
        return action;
    });
}

const char *kindName(Action::Kind kind)
{
    static const char *names[] = {"click",  "double click", "type",       "paste",         "key",
                                  "choose", "设置",         "批量写参数", "read-back box", "tab change"};
    return names[kind];
}

void showValue(const Action &action, std::ostream &os)
{
    os << kindName(action.kind) << " " << action.number
       << (action.text.empty() ? "" : " \"" + action.text + "\"");
}

// The bytes the device should get for a text a row shows, by the row's list or ONSET; nothing
// when no value of the row reads so.
std::optional<QByteArray> expectedBytes(const ParamRow &row, const QString &text)
{
    if (row.OnList.trimmed().startsWith(QLatin1Char('['))) {
        static const QRegularExpression quoted(QStringLiteral("[\"']([^\"']*)[\"']"));
        QStringList items;
        for (auto it = quoted.globalMatch(row.OnList); it.hasNext();)
            items << it.next().captured(1);
        const qsizetype half = items.size() / 2;
        for (qsizetype i = 0; i < half; ++i)
            if (items.at(i) == text)
                return QByteArray::fromHex(items.at(half + i).toLatin1());
        return std::nullopt;
    }
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression wordHex(QStringLiteral("^(Word|Byte)Hex\\((\\d*)\\)$"));
    if (const QRegularExpressionMatch m = wordHex.match(row.OnSet); m.hasMatch()) {
        const bool word = m.captured(1) == QLatin1String("Word");
        const qulonglong max = m.captured(2).isEmpty() ? (word ? 65535 : 255) : m.captured(2).toULongLong();
        if (!digits.match(text).hasMatch() || text.size() > 9 || text.toULongLong() > max)
            return std::nullopt;
        const quint16 value = quint16(text.toULongLong());
        QByteArray bytes;
        if (word)
            bytes.append(char(value >> 8));
        bytes.append(char(value & 0xFF));
        return bytes;
    }
    if (row.OnSet == QLatin1String("IpHex()")) {
        const QStringList parts = text.split(QLatin1Char('.'));
        if (parts.size() != 4)
            return std::nullopt;
        QByteArray bytes;
        for (const QString &part : parts) {
            if (!digits.match(part).hasMatch() || part.size() > 3 || part.toInt() > 255)
                return std::nullopt;
            bytes.append(char(part.toInt()));
        }
        return bytes;
    }
    if (row.OnSet == QLatin1String("SetFloat()")) {
        bool ok = false;
        const float value = text.toFloat(&ok);
        if (!ok)
            return std::nullopt;
        QByteArray bytes(4, '\0');
        qToBigEndian(value, bytes.data());
        return bytes;
    }
    if (row.OnSet == QLatin1String("SetStr()"))
        return toGbkExact(text);
    return std::nullopt;
}

// The window on the example files and a unit that holds their values, the port open.
struct WindowOnUnit {
    QTemporaryDir dir;
    RecordingDialogs dialogs;
    std::unique_ptr<InProcessUnit> unit;
    std::unique_ptr<MainWindow> window;
    ParamValues initial;

    bool start()
    {
        QDir::setCurrent(dir.path());
        if (!CopyExamples(QDir(dir.path())))
            return false;
        QString error;
        const std::optional<ParamStore> values = LoadParamStore(dir.filePath("main.txt"), &error);
        if (!values)
            return false;
        initial = values->main;
        unit = std::make_unique<InProcessUnit>(dir.filePath("script.js"), *values);
        window = std::make_unique<MainWindow>(dialogs);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        // Replies end as soon as they form a whole frame, so a case takes milliseconds.
        find<QCheckBox>(*window, "FastCheck")->setChecked(true);
        return window->session().OpenDefinitionFile(dir.filePath("main.txt")).ok &&
               openPort(*window, unit->path());
    }

    Session &session() { return window->session(); }
    QTableView *table() { return find<QTableView>(*window, "ListView1"); }
    const ParamTable &rows() { return session().table(TableKind::Main); }
    QString shown(int row)
    {
        return table()->model()->index(row, ParamTable::DisplayValueColumn).data().toString();
    }
    QString log() { return find<QPlainTextEdit>(*window, "Memo1")->toPlainText(); }
    QWidget *focused()
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus : table();
    }
};

// Checks the set frames that arrived since `from` against the rows that were to be written,
// with the texts they showed then; and, when the window said the read-back check passed, that
// the unit holds every byte it was sent.
void checkWrite(WindowOnUnit &w, size_t from, const std::map<quint16, QString> &shownBefore,
                qsizetype logBefore)
{
    // A row may go out twice (a batch write takes an edit still pending along with its first
    // row, then writes the row again in its own turn), but always with what it showed.
    std::map<quint16, QByteArray> sent;
    for (size_t i = from; i < w.unit->setFrames.size(); ++i) {
        const auto &[id, data] = w.unit->setFrames[i];
        const auto before = shownBefore.find(id);
        RC_ASSERT(before != shownBefore.end()); // only a row that was to be written
        const int at = w.rows().findForDecode(CaptionOf(id));
        RC_ASSERT(at >= 0);
        const std::optional<QByteArray> expected = expectedBytes(w.rows().row(at), before->second);
        RC_LOG() << CaptionOf(id).toStdString() << " showed \"" << before->second.toStdString() << "\", sent "
                 << data.toHex(' ').toStdString() << "\n";
        RC_ASSERT(expected.has_value());
        RC_ASSERT(*expected == data);
        sent[id] = data;
    }
    if (w.log().mid(logBefore).contains(QStringLiteral("[回读校验通过")))
        for (const auto &[id, data] : sent)
            RC_ASSERT(w.unit->values()[id] == data);
}

// The rows a write is about to send, with the texts they show.
std::map<quint16, QString> rowsToWrite(WindowOnUnit &w, bool all)
{
    std::map<quint16, QString> rows;
    const QStringList pending = w.session().pendingWrites();
    for (int i = 0; i < w.rows().size(); ++i) {
        const ParamRow &row = w.rows().row(i);
        if (row.isGroup() || (!all && !pending.contains(row.Caption)))
            continue;
        rows[ParamIdOf(row.Caption)] = w.shown(i);
    }
    return rows;
}

void perform(WindowOnUnit &w, const Action &action)
{
    QTableView *table = w.table();
    const int rowCount = qMax(1, w.rows().size());
    // A row's id or its value: on the selected row the value is under the editor.
    const int column = (action.number / rowCount) % 2 == 0 ? 0 : int(ParamTable::DisplayValueColumn);
    const QRect cell = table->visualRect(table->model()->index(action.number % rowCount, column));
    // The click goes to whatever lies at that place, the editor included.
    QWidget *under = table->viewport()->childAt(cell.center());
    QWidget *target = under && under->isVisible() ? under : table->viewport();
    const QPoint at = target->mapFrom(table->viewport(), cell.center());
    switch (action.kind) {
    case Action::Click:
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        break;
    case Action::DoubleClick:
        QTest::mouseDClick(target, Qt::LeftButton, {}, at);
        break;
    case Action::Type:
        // One key a character; a Chinese character comes as the text of its key, as an input
        // method's commit would for a plain editor.
        for (const QChar c : QString::fromStdString(action.text)) {
            if (c.unicode() < 0x80)
                QTest::keyClick(w.focused(), char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, w.focused(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        break;
    case Action::Paste:
        QApplication::clipboard()->setText(QString::fromStdString(action.text));
        QTest::keyClick(w.focused(), Qt::Key_V, Qt::ControlModifier);
        break;
    case Action::Key:
        QTest::keyClick(w.focused(), Keys.at(size_t(action.number) % Keys.size()));
        break;
    case Action::Choose: {
        // The list changes only with the mouse: an item picked from its popup.
        auto *list = table->viewport()->findChild<QComboBox *>(QStringLiteral("GComboBox"));
        if (list && list->isVisible() && list->count() > 0) {
            const int item = action.number % list->count();
            list->setCurrentIndex(item);
            Q_EMIT list->activated(item);
        }
        break;
    }
    case Action::Write:
    case Action::WriteAll:
    case Action::TabAway: {
        const bool all = action.kind == Action::WriteAll;
        const size_t from = w.unit->setFrames.size();
        const qsizetype logBefore = w.log().size();
        const std::map<quint16, QString> shownBefore = rowsToWrite(w, all);
        if (action.kind == Action::Write) {
            find<QPushButton>(*w.window, "btWrite")->click();
        } else if (all) {
            find<QAction>(*w.window, "N4")->trigger();
        } else {
            w.dialogs.answer = action.number % 2 == 0;
            auto *pages = find<QTabWidget>(*w.window, "PageControl1");
            pages->setCurrentIndex(1);
            pages->setCurrentIndex(0);
        }
        checkWrite(w, from, shownBefore, logBefore);
        break;
    }
    case Action::ToggleVerify:
        find<QCheckBox>(*w.window, "VerifyCheck")->click();
        break;
    }
}

} // namespace

namespace rc
{
template <> struct Arbitrary<Action> {
    static Gen<Action> arbitrary() { return genAction(); }
};
} // namespace rc

// One case: the unit's first values read into the window, then the actions.
void runCase(WindowOnUnit &w, const std::vector<Action> &actions)
{
    w.unit->values() = w.initial;
    auto *pages = find<QTabWidget>(*w.window, "PageControl1");
    w.dialogs.answer = false; // what the last case left pending is dropped
    pages->setCurrentIndex(1);
    pages->setCurrentIndex(0);
    find<QPushButton>(*w.window, "btRead")->click();
    RC_ASSERT(w.session().pendingWrites().isEmpty());
    for (const Action &action : actions)
        perform(w, action);
}

class TestEditorProperties : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ::setenv("RC_PARAMS", "seed=20261213 max_success=100 max_size=25 verbose_progress=0", 0);
    }

    void everySetFrameCarriesTheValueTheRowShowed()
    {
        WindowOnUnit w;
        QVERIFY(w.start());
        QVERIFY(rc::check("the unit gets what the rows showed",
                          [&](const std::vector<Action> &actions) { runCase(w, actions); }));
    }

    // Sequences the property found, kept as they were shrunk.
    void casesFoundBefore_data()
    {
        QTest::addColumn<int>("found");
        QTest::newRow("arrow keys carry an edit-box text into a list row") << 0;
    }
    void casesFoundBefore()
    {
        QFETCH(int, found);
        const std::vector<std::vector<Action>> cases{
            // Row 0 (a group), up twice to 0035, "x" typed, up into the list row 0040, 批量写参数.
            {{Action::Click, 0, {}},
             {Action::Key, 2, {}},
             {Action::Key, 2, {}},
             {Action::Type, 0, "x"},
             {Action::Key, 20, {}},
             {Action::WriteAll, 0, {}}},
        };
        WindowOnUnit w;
        QVERIFY(w.start());
        QVERIFY(
            rc::check("a case found before", [&] { runCase(w, *rc::gen::just(cases.at(size_t(found)))); }));
    }
};

QTEST_MAIN(TestEditorProperties)
#include "test_editorproperties.moc"
