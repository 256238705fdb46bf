/*
 * Tests ParamTable as a Qt item model and the helpers around it. The helpers cover building the
 * catalogue into a table, caption lookups for decoding and writing, picking the current table from
 * the channel state, the pending-write list, the roles rows are painted with, and the column
 * layout. Each slot builds its own AppState and tables, so no state passes between tests.
 */
#include "core/appstate.h"
#include "params/catalogue.h"
#include "params/paramtable.h"

#include <QColor>
#include <QFont>
#include <QSignalSpy>
#include <QTest>

// Fills only the caption and name; every other field keeps ParamRow's default.
static ParamRow row(const QString &caption, const QString &name = QString())
{
    ParamRow r;
    r.Caption = caption;
    r.Name = name;
    return r;
}

class TestParamTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A file row and its id are added first, and then the catalogue is built twice, to show that a
    // build replaces the rows and does not add to them.
    void catalogueBuiltTwiceHasItsRowsOnce()
    {
        AppState state;
        state.AdvancedMode = true;
        ParamTable table(TableKind::Main, &state);
        table.append(row("0091", "from a file"));
        table.appendId(0x0091);
        BuildCatalogue(table, state);
        BuildCatalogue(table, state);
        // 48 is the advanced-mode catalogue alone: neither the file row nor the second build adds
        // rows.
        QCOMPARE(table.size(), 48);
        QCOMPARE(table.row(0).Caption, "0030");
        QCOMPARE(table.row(0).Name, "DTU身份识别ID");
        QCOMPARE(table.row(47).Caption, "0006");
        QCOMPARE(table.row(47).Description, "0-10，0表示无调试信息，10表示输出所有调试信息");
        QVERIFY(table.row(20).Builtin);
        QCOMPARE(table.row(20).Description, "GRPS一般为WAP，CDMA一般为CARD");
        // The loaded file's ids stay for the read request.
        QCOMPARE(table.idList(), QByteArray::fromHex("0091"));

        // Rebuilding without advanced mode drops the starred rows, leaving 24.
        state.AdvancedMode = false;
        BuildCatalogue(table, state);
        QCOMPARE(table.size(), 24);
        for (const ParamRow &r : table.rows())
            QVERIFY(!r.Name.startsWith(QStringLiteral("★")));
    }

    // Decode and write lookups match captions without regard to case, but they can pick different
    // rows among captions that differ only in case. For the same id, decode finds row 0 and write
    // finds row 3, the caption-less group row is never matched, and an empty or three-character
    // caption finds nothing.
    void lookups()
    {
        ParamTable table(TableKind::Main);
        table.append(row("0a0b", "first"));
        table.append(row("", "group"));
        table.append(row("0C0D", "only"));
        table.append(row("0A0B", "second"));
        table.append(row("0a0B", "third"));
        QCOMPARE(table.findForDecode("0A0B"), 0);
        QCOMPARE(table.findForWrite("0a0b"), 3);
        QCOMPARE(table.findForDecode("0c0d"), 2);
        QCOMPARE(table.findForWrite("0C0D"), 2);
        QCOMPARE(table.findForDecode(""), -1);
        QCOMPARE(table.findForDecode("0A0"), -1);

        // Checks that clearRows leaves no stale match behind and that lookups work again once rows
        // are appended.
        ParamTable single(TableKind::Main);
        single.append(row("0001"));
        QCOMPARE(single.findForWrite("0001"), 0);
        single.clearRows();
        QCOMPARE(single.findForDecode("0001"), -1);
        single.append(row("0001"));
        QCOMPARE(single.findForDecode("0001"), 0);
    }

    // Each case pairs the main table's channel with the channel in use, where -1 means none chosen
    // yet. Channel 0 selects the extended table even when the main channel is also 0, and an
    // active channel that is neither 0 nor the main channel selects no table.
    void currentTable_data()
    {
        QTest::addColumn<int>("mainChannel");
        QTest::addColumn<int>("activeChannel");
        QTest::addColumn<QString>("current");
        QTest::newRow("main") << 2 << 2 << "main";
        QTest::newRow("extended") << 2 << 0 << "ext";
        QTest::newRow("both, extended used") << 0 << 0 << "ext";
        QTest::newRow("not switched") << 1 << -1 << "none";
        QTest::newRow("other channel") << 2 << 1 << "none";
    }
    void currentTable()
    {
        QFETCH(int, mainChannel);
        QFETCH(int, activeChannel);
        QFETCH(QString, current);
        AppState state;
        state.MainChannel = mainChannel;
        state.ActiveChannel = activeChannel;
        ParamTables tables(&state);
        ParamTable *table = CurrentTable(tables, state);
        // Compares addresses, so the test checks which member of ParamTables comes back, not what
        // it holds.
        QCOMPARE(table == &tables.main ? "main" : table == &tables.ext ? "ext" : "none", current);
    }

    // AddPending returns whether it added the caption. A second spelling that differs only in case
    // is refused, and so is an empty caption, so the list keeps the first spelling once.
    void pendingOncePerCaption()
    {
        AppState state;
        QVERIFY(AddPending(state, "00ab"));
        QVERIFY(!AddPending(state, "00AB"));
        QVERIFY(!AddPending(state, ""));
        QCOMPARE(state.PendingWrites, QStringList{"00ab"});
    }

    void paintRoles()
    {
        AppState state;
        ParamTable table(TableKind::Main, &state);
        table.append(row("0030", "id"));
        table.append(row("", "heading"));
        table.append(row("0031", "password"));
        AddPending(state, "0030");
        QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
        // One dataChanged signal covers the repaint after the pending list changes.
        table.pendingChanged();
        QCOMPARE(changed.size(), 1);

        // All role checks read column 1.
        const auto at = [&](int r, int role) { return table.data(table.index(r, 1), role); };
        // The pending row gets a coloured foreground and no background.
        QCOMPARE(at(0, Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 200));
        QVERIFY(!at(0, Qt::BackgroundRole).isValid());
        // A row without a caption is painted as a heading: bold white text on a coloured
        // background.
        QCOMPARE(at(1, Qt::ForegroundRole).value<QColor>(), QColor(255, 255, 255));
        QCOMPARE(at(1, Qt::BackgroundRole).value<QColor>(), QColor(250, 140, 130));
        QVERIFY(at(1, Qt::FontRole).value<QFont>().bold());
        // A row that is neither pending nor a heading has no foreground role, so the view's
        // default applies.
        QVERIFY(!at(2, Qt::ForegroundRole).isValid());
        QCOMPARE(at(0, Qt::DisplayRole).toString(), "id");
    }

    void columns()
    {
        ParamTable main(TableKind::Main);
        ParamTable ext(TableKind::Extended);
        QCOMPARE(main.columnCount(), 8);
        QCOMPARE(main.headerData(0, Qt::Horizontal).toString(), "参数号");
        QCOMPARE(main.headerData(7, Qt::Horizontal).toString(), "参数说明");
        // Column 7's header is the only one checked that differs between the two kinds.
        QCOMPARE(ext.headerData(7, Qt::Horizontal).toString(), "参数相关说明");
        QCOMPARE(ParamTable::ColumnWidths(TableKind::Main),
                 (std::array<int, 8>{0, 210, 0, 180, 0, 0, 0, 300}));
        QCOMPARE(ParamTable::ColumnWidths(TableKind::Extended),
                 (std::array<int, 8>{0, 200, 0, 180, 0, 0, 0, 325}));
    }
};

// QTEST_MAIN creates a full application object, which the QFont checks in paintRoles need.
QTEST_MAIN(TestParamTable)
#include "test_paramtable.moc"
