/*
 * Runs each DeviceActions command against a fake link on a virtual clock and checks its answer:
 * whether it succeeded, the number read, any text value and the window's line. A rig wires state,
 * script host, fake link, progress link and exchange together, and a write hook decides what each
 * frame gets back. The work-mode switch is also checked for its numbered attempt signals and for
 * leaving no write hook behind when a script error ends it.
 */
#include "protocol/devicecommands.h"
#include "script/scripterror.h"
#include "session/deviceactions.h"
#include "support/exchangerig.h"

#include <QSignalSpy>
#include <QTest>

// The reply given to commands that only need to be accepted: set state, reset and the work-mode
// switch.
static const QByteArray Accepted = hex("AA55000400F000F4");

// The device commands on a fake link that counts its frames, as the session builds them.
struct DeviceRig {
    // Members are built in declaration order and later ones take references to earlier ones, so
    // moving a line up would hand over an object not yet constructed.
    AppState state;
    ScriptHost script;
    VirtualClock clock;
    FakeLink fake{clock};
    ProgressLink link{fake};
    RecordingFrontend ui;
    Exchange ex{state, script, link, clock, ui};
    DeviceActions device{ex, link};

    DeviceRig()
    {
        // The exchange takes PrevCmd and GetCmd from the script to build frames; here PrevCmd
        // gives an empty string and GetCmd looks each name up in a fixed table.
        script.evaluate("function PrevCmd(){ return ''; }"
                        "var words = {CMD_RESET:'E001', CMD_SETDEFAULT:'E002', CMD_GETSTATUS:'E003',"
                        " CMD_SETSTATUS:'E005', CMD_GETCSQ:'E006', CMD_GETDTUVER:'E007'};"
                        "function GetCmd(n){ return words[n]; }");
    }
    // Every frame written gets this reply 20 ms later; an empty one: the device is silent.
    void answerWith(const QByteArray &reply)
    {
        // The hook runs on every write and holds its own copy of the reply, so one call covers
        // every frame a command sends, retries included.
        fake.onWrite = [this, reply](const QByteArray &) {
            if (!reply.isEmpty())
                fake.deliverIn(20, reply);
        };
    }
};

using Command = DeviceAnswer (*)(DeviceActions &);

class TestDeviceActions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // What dtuctl prints comes with the answer: the value read and the window's line for it.
    void eachCommandIsAnswered_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        // Captureless lambdas convert to the plain function pointer Command, which lets a row
        // carry the command to run.
        const Command status = [](DeviceActions &d) { return d.GetStatus(); };
        const Command csq = [](DeviceActions &d) { return d.GetCsq(); };
        const Command version = [](DeviceActions &d) { return d.GetVersion(); };
        const Command imei = [](DeviceActions &d) { return d.GetImei(); };
        const Command setState = [](DeviceActions &d) { return d.SetState(5); };
        const Command reset = [](DeviceActions &d) { return d.Reset(); };
        const Command defaults = [](DeviceActions &d) { return d.RestoreFactoryDefaults(); };
        // The status byte is both the result and the number in the line: 05 gives 5 and its
        // description.
        QTest::newRow("status") << status << FrameBytes({}, 0xE004, hex("05")) << true << 5 << ""
                                << "DTU状态=5,在线状态，已登录到数据中心";
        // A status with no description still gets its number in the line, with nothing after it.
        QTest::newRow("status beyond the texts")
            << status << FrameBytes({}, 0xE004, hex("07")) << true << 7 << ""
            << "DTU状态=7";
        // A silent device gives ok false, result -2 and an empty value, each command with its own
        // failure line.
        QTest::newRow("status, silent") << status << QByteArray() << false << -2 << ""
                                        << "DTU状态读取失败，设备无响应！";
        // The CSQ byte is read as a number: hex 17 is 23.
        QTest::newRow("csq") << csq << FrameBytes({}, 0xE023, hex("17")) << true << 23 << ""
                             << "DTU CSQ=23";
        QTest::newRow("csq, silent") << csq << QByteArray() << false << -2 << ""
                                     << "信号读取失败";
        QTest::newRow("version") << version << FrameBytes({}, 0xE007, "V1.0") << true << 0 << "V1.0"
                                 << "DTU版本号=V1.0";
        QTest::newRow("version, silent") << version << QByteArray() << false << -2 << ""
                                         << "DTU版本号读取失败";
        // A late answer to another request carries that request's word.
        QTest::newRow("version, the IMEI's reply")
            << version << FrameBytes({}, 0xE025, "861234567890123") << false << -6 << ""
            << "DTU版本号读取失败";
        QTest::newRow("imei") << imei << FrameBytes({}, 0xE025, "861234567890123") << true << 0
                              << "861234567890123"
                              << "IMEI=861234567890123";
        QTest::newRow("imei, silent") << imei << QByteArray() << false << -2 << ""
                                      << "IMEI读取失败";
        QTest::newRow("set state") << setState << Accepted << true << 0 << ""
                                   << "[状态设置成功]";
        QTest::newRow("set state, silent") << setState << QByteArray() << false << -2 << ""
                                           << "[状态设置失败，设备无响应！]";
        QTest::newRow("reset") << reset << Accepted << true << 0 << ""
                               << "[复位设备成功]";
        QTest::newRow("defaults, silent") << defaults << QByteArray() << false << -2 << ""
                                          << "[参数设置失败，设备无响应！]";
    }
    // Each row builds its own rig, so no write hook or frame count carries over between rows.
    void eachCommandIsAnswered()
    {
        QFETCH(Command, command);
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        QFETCH(int, result);
        QFETCH(QString, value);
        QFETCH(QString, text);
        DeviceRig rig;
        rig.answerWith(reply);
        const DeviceAnswer answer = command(rig.device);
        QCOMPARE(answer.ok, ok);
        QCOMPARE(answer.result, result);
        QCOMPARE(answer.value, value);
        QCOMPARE(answer.text, text);
    }

    // Each attempt is told with its number from 1, whatever the link wrote before.
    void theWorkModeSwitchTellsItsAttempts()
    {
        DeviceRig rig;
        rig.answerWith(Accepted);
        rig.device.GetStatus(); // one frame earlier on the same link
        int attempts = 0;
        // Only the third write is answered, 30 ms later, so the switch sends twice in vain first.
        rig.fake.onWrite = [&](const QByteArray &) {
            if (++attempts == 3)
                rig.fake.deliverIn(30, Accepted);
        };
        QSignalSpy told(&rig.device, &DeviceActions::workModeAttempt);
        const DeviceAnswer answer = rig.device.SwitchWorkMode(1);
        QVERIFY(answer.ok);
        QCOMPARE(answer.text, QString("[工作模式切换成功]"));
        QCOMPARE(told.count(), 3);
        // Each signal carries the attempt number and the limit; the first is 1 although GetStatus
        // already wrote a frame.
        QCOMPARE(told.at(0), (QVariantList{1, WorkModeAttempts}));
        QCOMPARE(told.at(2), (QVariantList{3, WorkModeAttempts}));
    }

    // A script error ends the switch before its first frame; later frames are not counted
    // into a switch that is gone.
    void aFailedSwitchLeavesTheLinkUncounted()
    {
        DeviceRig rig;
        // A throwing PrevCmd makes building the first frame fail, so the switch ends before any
        // write.
        rig.script.evaluate("function PrevCmd(){ throw new Error('no prefix'); }");
        QSignalSpy told(&rig.device, &DeviceActions::workModeAttempt);
        QVERIFY_THROWS_EXCEPTION(ScriptError, rig.device.SwitchWorkMode(1));
        // The switch's hook must be gone after the exception, or the write below would be counted
        // as an attempt.
        QVERIFY(!rig.link.onWrite);
        rig.link.write("x");
        QCOMPARE(told.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDeviceActions)
#include "test_deviceactions.moc"
