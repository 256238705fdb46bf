// Parameter writes with the real core: rows edited through the editor's logic, written to
// dtusim on a pseudo-terminal, read back, saved and loaded again.

#include "params/comparing.h"
#include "params/editorlogic.h"
#include "params/reading.h"
#include "params/saving.h"
#include "params/writing.h"
#include "serialbench.h"

#include <QTest>

namespace
{
QString displayOf(ToolRig &tool, quint16 id)
{
    const ParamRow *row = tool.row(TableKind::Main, id);
    return row ? row->DisplayValue : QStringLiteral("<no row %1>").arg(CaptionOf(id));
}

int rowOf(ToolRig &tool, quint16 id)
{
    return tool.tables.main.findForDecode(CaptionOf(id));
}

// Types the text key by key into the row's edit box, as a person would.
void type(ParamEditor &editor, int row, const QString &text)
{
    for (int i = 1; i <= text.size(); ++i) {
        editor.EditTextChanged(row, text.left(i));
        editor.EditKeyReleased(row, text.left(i));
    }
}

} // namespace

class TestWritingIntegration : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Three rows of different kinds edited, written, read back, saved and loaded again.
    void editWriteReadSave()
    {
        SerialBench bench;
        QVERIFY(bench.start());
        ToolRig &tool = bench.tool;
        QVERIFY(tool.session.ReadMainTable().ok());

        ParamEditor &editor = tool.editor;
        const int id = rowOf(tool, 0x0030);       // SetStr()
        const int port = rowOf(tool, 0x0042);     // a script OnSet
        const int protocol = rowOf(tool, 0x0040); // a list
        QCOMPARE(editor.FillEditor(id)->kind, EditorKind::EditBox);
        editor.EditTextChanged(id, QString());
        type(editor, id, "87654321");
        editor.FillEditor(port);
        editor.EditTextChanged(port, QString());
        type(editor, port, "502");
        QCOMPARE(editor.FillEditor(protocol)->kind, EditorKind::List);
        editor.CommitListChoice(protocol, "TCP-HUX");
        QCOMPARE(tool.state.PendingWrites, (QStringList{"0030", "0042", "0040"}));

        QStringList progress;
        QObject::connect(&tool.session, &Session::writeProgress, [&progress](const WriteProgress &p) {
            progress << QStringLiteral("%1/%2").arg(p.number).arg(p.total);
        });
        const WriteOutcome outcome = tool.session.WritePendingParams();
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.rows.size(), 3);
        QCOMPARE(progress, (QStringList{"1/3", "2/3", "3/3"}));
        QVERIFY(tool.state.PendingWrites.isEmpty());
        QVERIFY(tool.sent(0x0030, "87654321"));
        QVERIFY(tool.sent(0x0042, QByteArray::fromHex("01F6")));
        QVERIFY(tool.sent(0x0040, QByteArray::fromHex("08")));

        // A fresh read shows what the device now holds.
        tool.tables.main.setValues(id, "HEX:", "");
        QVERIFY(tool.session.ReadMainTable().ok());
        QCOMPARE(displayOf(tool, 0x0030), "87654321");
        QCOMPARE(displayOf(tool, 0x0042), "502");
        QCOMPARE(displayOf(tool, 0x0040), "TCP-HUX");

        const QString saved = tool.dir.filePath("saved.txt");
        QVERIFY(tool.session.SaveDefinitionFile([&saved] { return saved; }).saved());
        ToolRig reloaded;
        QVERIFY(reloaded.session.LoadDefinitionFile(saved).ok);
        for (const quint16 param : {0x0030, 0x0042, 0x0040})
            QCOMPARE(displayOf(reloaded, param), displayOf(tool, param));
    }

    // A device that refuses or stays silent: each row says so, and nothing stays pending.
    void writeThroughFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << "fault refuse"
                                 << "[参数设置失败]";
        QTest::newRow("silent") << "fault silent"
                                << "[参数设置失败，设备无响应！]";
    }
    void writeThroughFaults()
    {
        QFETCH(QString, fault);
        QFETCH(QString, text);
        SerialBench bench;
        QVERIFY(bench.start());
        ToolRig &tool = bench.tool;
        QVERIFY(tool.session.ReadMainTable().ok());
        QCOMPARE(bench.sim.control(fault), "ok: " + fault);
        AddPending(tool.state, "0030");
        tool.ui.log.clear();

        const WriteOutcome outcome = tool.session.WritePendingParams();
        QVERIFY(!outcome.ok());
        QCOMPARE(tool.logLines().last(), text);
        QVERIFY(tool.state.PendingWrites.isEmpty());
    }

    // A device that acknowledges a write but keeps its old value: reading back names the row
    // with both values, and the table keeps the value that was written.
    void verificationCatchesADroppedValue()
    {
        SerialBench bench;
        QVERIFY(bench.start());
        ToolRig &tool = bench.tool;
        QVERIFY(tool.session.ReadMainTable().ok());
        const QString onDevice = displayOf(tool, 0x0030);
        const int id = rowOf(tool, 0x0030);
        tool.session.FillEditor(id);
        tool.session.CommitEdit(id, "87654321");

        QCOMPARE(bench.sim.control("fault drop-param 0030"), QString("ok: fault drop-param 0030"));
        const WriteOutcome written = tool.session.WritePendingParams();
        QVERIFY(written.ok());
        const CompareOutcome verified = tool.session.VerifyWrite(written);
        QVERIFY(!verified.ok());
        QCOMPARE(verified.differences.size(), 1);
        const RowDifference &d = verified.differences.first();
        QCOMPARE(d.caption, QString("0030"));
        QCOMPARE(d.device, std::optional<QByteArray>(onDevice.toLatin1()));
        QCOMPARE(d.deviceText, onDevice);
        QCOMPARE(d.expected, QByteArray("87654321"));
        QCOMPARE(tool.ui.panel, QString("[回读校验失败，1项不一致]"));
        QVERIFY(tool.logLines().filter("回读校验：0030").size() == 1);
        QCOMPARE(displayOf(tool, 0x0030), "87654321");

        bench.sim.control("fault none");
        QVERIFY(tool.session.VerifyWrite(tool.session.WritePendingParams()).differences.isEmpty());
    }

    // Comparing reads the device but leaves the table's values, so the batch write that follows
    // sends the table's values and not the device's own back.
    void diffLeavesTheTableAsItWas()
    {
        SerialBench bench;
        QVERIFY(bench.start());
        ToolRig &tool = bench.tool;
        QVERIFY(tool.session.ReadMainTable().ok());
        QVERIFY(tool.session.DiffWithDevice().ok());
        const QString onDevice = displayOf(tool, 0x0030);

        const int id = rowOf(tool, 0x0030);
        tool.session.FillEditor(id);
        tool.session.CommitEdit(id, "87654321");
        const ParamRow before = tool.tables.main.row(id);
        const CompareOutcome diff = tool.session.DiffWithDevice();
        QCOMPARE(diff.differences.size(), 1);
        QCOMPARE(diff.differences.first().deviceText, onDevice);
        QCOMPARE(tool.tables.main.row(id).HexValue, before.HexValue);
        QCOMPARE(tool.tables.main.row(id).DisplayValue, before.DisplayValue);

        QVERIFY(tool.session.WriteAllParams().ok());
        QVERIFY(tool.sent(0x0030, "87654321"));
        QVERIFY(!tool.sent(0x0030, onDevice.toLatin1()));
    }
};

QTEST_GUILESS_MAIN(TestWritingIntegration)
#include "test_writing_integration.moc"
