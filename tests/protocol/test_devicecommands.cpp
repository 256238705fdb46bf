/*
 * Tests the device command layer against an ExchangeRig, whose scripted link, virtual clock and
 * recording UI take the place of the device and the window. Each test builds a fresh Rig and sets
 * link.onWrite to say how the line answers each written frame. It then calls one command through
 * rig.ex. Finally it checks the return code, the frames written, the panel, log and control texts,
 * and shared state such as WorkMode and ActiveChannel. The _data functions feed one test body
 * several rows of replies, families or commands.
 */
#include "protocol/devicecommands.h"
#include "support/exchangerig.h"

#include <QTest>

// Canned replies: across the tests below, Accepted makes a command return 0, while Refused yields
// the plain failure text without the reason suffix.
static const QByteArray Accepted = hex("AA55000400F000F4");
static const QByteArray Refused = hex("AA55000400F100F5");

// Adds to ExchangeRig a script that defines PrevCmd and GetCmd before any command runs.
struct Rig : ExchangeRig {

    Rig()
    {
        // PrevCmd returns an empty string, so frames carry no prefix and the word sits at offset
        // 4. GetCmd maps command names to words; the words checked below match this table, e.g.
        // ResetDevice's frame carries 0xE001 like CMD_RESET.
        script.evaluate("function PrevCmd(){ return ''; }"
                        "var words = {CMD_GETPARAM:'E000', CMD_REPLYCONFIG:'E100', CMD_RESET:'E001',"
                        " CMD_SETDEFAULT:'E002', CMD_GETSTATUS:'E003', CMD_SETSTATUS:'E005',"
                        " CMD_GETCSQ:'E006', CMD_GETDTUVER:'E007'};"
                        "function GetCmd(n){ return words[n]; }");
    }
    // Every frame written gets this reply 20 ms later.
    void answerWith(const QByteArray &reply)
    {
        // Replaces any earlier onWrite handler. The reply is captured by value, so it stays valid
        // after the caller's argument is gone.
        link.onWrite = [this, reply](const QByteArray &) { link.deliverIn(20, reply); };
    }
    // Reads the 16-bit word at byte offset 4 of the i-th written frame. With the empty prefix
    // above, that is the command word.
    quint16 wordOfFrame(int i) const { return WordAt(link.written.at(i), 4); }
    // A line that hands every frame back (a loopback plug, a modem with echo on).
    void echoLine()
    {
        // Each request comes straight back as its own reply, so a command sees a frame with its
        // own request word.
        link.onWrite = [this](const QByteArray &bytes) { link.deliverIn(20, bytes); };
    }
};

class TestDeviceCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // SelectChannel writes only when the extended tab is visible, the serial link is used and the
    // channel changes. ActiveChannel is updated even when nothing is sent.
    void selectChannelSendsOnlyWhenNeeded()
    {
        Rig rig;
        rig.answerWith(Accepted);
        SelectChannel(rig.ex, 1); // extended tab hidden
        QVERIFY(rig.link.written.isEmpty());
        QCOMPARE(rig.state.ActiveChannel, -1);

        rig.state.ExtendedTabVisible = true;
        SelectChannel(rig.ex, 1);
        // Repeating the channel already active adds nothing: the list still holds the single frame
        // from the call above.
        SelectChannel(rig.ex, 1);
        QCOMPARE(rig.link.written, QList<QByteArray>{hex("AA550005E050010136")});
        QCOMPARE(rig.state.ActiveChannel, 1);

        rig.link.serial = false; // over TCP alone the channel is recorded, not sent
        rig.link.tcp = true;
        SelectChannel(rig.ex, 0);
        // Still one frame: over TCP alone, channel 0 was recorded without a write.
        QCOMPARE(rig.link.written.size(), 1);
        QCOMPARE(rig.state.ActiveChannel, 0);
    }

    // The first two writes go unanswered and the third gets Accepted 30 ms later. SwitchWorkMode
    // therefore retries and succeeds after exactly three frames.
    void workModeSwitchAnsweredAtTheThirdAttempt()
    {
        Rig rig;
        int attempts = 0;
        rig.link.onWrite = [&](const QByteArray &) {
            if (++attempts == 3)
                rig.link.deliverIn(30, Accepted);
        };
        QCOMPARE(SwitchWorkMode(rig.ex, 1), 0);
        QCOMPARE(rig.link.written.size(), 3);
        const QByteArray first = rig.link.written.first();
        // Pins the first frame byte for byte: its first 7 bytes, the 13 bytes from offset 7, and a
        // total length of 22.
        QCOMPARE(first.left(7), hex("AA550012E02201"));
        QCOMPARE(first.mid(7, 13), QByteArray("KQVMDRAHXUBNO"));
        QCOMPARE(first.size(), 22);
        // On success the same text goes once to the panel and once to the log, and WorkMode takes
        // the requested value.
        QCOMPARE(rig.ui.panel, QString("[工作模式切换成功]"));
        QCOMPARE(rig.ui.log, QStringList{"[工作模式切换成功]"});
        QCOMPARE(int(rig.state.WorkMode), 1);

        QCOMPARE(SwitchWorkMode(rig.ex, 1), 0); // already there: nothing sent
        QCOMPARE(rig.link.written.size(), 3);
    }

    // One row per failure: silence, refusal, a frame with a bad start, and a bad checksum, each
    // with its own panel text.
    void workModeSwitchFailures_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("text");
        QTest::newRow("silent") << QByteArray() << "[工作模式切换失败，设备无响应！]";
        QTest::newRow("refused") << Refused << "[工作模式切换失败]";
        QTest::newRow("bad header") << hex("0102030405060708") << "[工作模式切换失败，非法的返回串！]";
        QTest::newRow("bad checksum") << hex("AA55000400F000F5") << "[工作模式切换失败，返回帧校验错误！]";
    }
    void workModeSwitchFailures()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, text);
        Rig rig;
        // The silent row sets no onWrite, so no byte ever arrives.
        if (!reply.isEmpty())
            rig.answerWith(reply);
        QVERIFY(SwitchWorkMode(rig.ex, 1) < 0);
        // Every failure spends all WorkModeAttempts frames, so refusals and malformed replies are
        // retried just like silence.
        QCOMPARE(rig.link.written.size(), WorkModeAttempts);
        QCOMPARE(rig.ui.panel, text);
        QCOMPARE(int(rig.state.WorkMode), 0);
        // Only the silent row has a known duration: each attempt waits out ShortAckTimeoutMs on
        // the virtual clock, so the clock ends at their product.
        if (reply.isEmpty())
            QCOMPARE(rig.clock.now(), qint64(WorkModeAttempts * ShortAckTimeoutMs));
    }

    // A DTU streams its data (64 bytes every 50 ms) while the switch runs: each attempt
    // keeps to its 500 ms all the same, and an acknowledgement amid the stream still counts.
    void workModeSwitchOnAStreamingLine_data()
    {
        // 0 means no attempt is answered, since the attempt count starts at 1.
        QTest::addColumn<int>("acceptingAttempt"); // 0: none
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("frames");
        // Under the endless stream of 'x' bytes, unanswered attempts end as BadHeader rather than
        // as silence, and all attempts are used.
        QTest::newRow("never answered") << 0 << int(FrameResult::BadHeader) << WorkModeAttempts;
        QTest::newRow("answered at the third attempt") << 3 << 0 << 3;
    }
    void workModeSwitchOnAStreamingLine()
    {
        QFETCH(int, acceptingAttempt);
        QFETCH(int, result);
        QFETCH(int, frames);
        Rig rig;
        qint64 nextChunk = 0;
        // Runs at each sleep of the virtual clock and delivers every 64-byte chunk due by then (at
        // 0, 50, 100 ms, ...). A sleep that jumps past several slots therefore delivers all of
        // them at once.
        rig.clock.onSleep = [&](qint64 now) {
            for (; nextChunk <= now; nextChunk += 50)
                rig.link.deliverNow(QByteArray(64, 'x'));
        };
        int attempts = 0;
        rig.link.onWrite = [&](const QByteArray &) {
            if (++attempts == acceptingAttempt)
                rig.link.deliverIn(30, Accepted);
        };
        QCOMPARE(SwitchWorkMode(rig.ex, 1), result);
        QCOMPARE(rig.link.written.size(), frames);
        // Each attempt may overrun its wait by at most one poll step. On failure the message
        // prints the clock reading.
        QVERIFY2(rig.clock.now() <= frames * (ShortAckTimeoutMs + PollStepMs),
                 qPrintable(QString::number(rig.clock.now())));
    }

    // SwitchWorkMode needs the serial port: over TCP alone it returns LinkClosed, writes nothing
    // and logs nothing.
    void workModeSwitchNeedsTheSerialPort()
    {
        Rig rig;
        rig.link.serial = false;
        rig.link.tcp = true;
        QCOMPARE(SwitchWorkMode(rig.ex, 1), int(FrameResult::LinkClosed));
        QVERIFY(rig.link.written.isEmpty());
        QVERIFY(rig.ui.log.isEmpty());
    }

    // Accepted answers all three commands. The third frame is compared whole, which shows
    // SetStatus sends its argument as one data byte after word 0xE005 with no prefix.
    void commandsUseTheirWords()
    {
        Rig rig;
        rig.answerWith(Accepted);
        QCOMPARE(ResetDevice(rig.ex), 0);
        QCOMPARE(RestoreDefaults(rig.ex), 0);
        QCOMPARE(SetStatus(rig.ex, 5), 0);
        QCOMPARE(rig.wordOfFrame(0), quint16(0xE001));
        QCOMPARE(rig.wordOfFrame(1), quint16(0xE002));
        QCOMPARE(rig.link.written.at(2), FrameBytes({}, 0xE005, hex("05")));
    }

    // Each answerWith swaps the reply before the next read. The reply words are the ones each read
    // accepts; for status and CSQ they differ from the request words in the script table.
    void readsDecodeTheirReplies()
    {
        Rig rig;
        rig.answerWith(FrameBytes({}, 0xE004, hex("05")));
        QCOMPARE(GetStatus(rig.ex), 5);
        rig.answerWith(FrameBytes({}, 0xE023, hex("00")));
        QCOMPARE(GetCsq(rig.ex), 0);
        rig.answerWith(FrameBytes({}, 0xE007, "V1.0"));
        QCOMPARE(GetVersion(rig.ex), QString("V1.0"));
        rig.answerWith(FrameBytes({}, 0xE025, "861234567890123"));
        QCOMPARE(GetImei(rig.ex), QString("861234567890123"));
        rig.answerWith(FrameBytes({}, 0xE00E, "2024-03-05 07:08:09"));
        QCOMPARE(GetClock(rig.ex), QString("2024-03-05 07:08:09"));
        // With the handler cleared nothing answers, and GetClock returns an empty string rather
        // than the previous clock.
        rig.link.onWrite = nullptr;
        QCOMPARE(GetClock(rig.ex), QString());
    }

    // The device answers a text read with the request's own word; a reply with another word
    // answers another request and is never taken for this one's.
    void textReadsTakeOnlyTheirOwnWord_data()
    {
        // Each row pairs a read with the word its reply carries. A word belonging to another read
        // gives result -6 and empty text.
        QTest::addColumn<QString>("read");
        QTest::addColumn<bool>("family7000");
        QTest::addColumn<int>("replyWord");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("version") << "version" << false << 0xE007 << 0 << "V";
        QTest::newRow("version, the IMEI's word") << "version" << false << 0xE025 << -6 << "";
        QTest::newRow("version, the status word") << "version" << false << 0xE004 << -6 << "";
        QTest::newRow("IMEI") << "imei" << false << 0xE025 << 0 << "V";
        QTest::newRow("IMEI, the version's word") << "imei" << false << 0xE007 << -6 << "";
        QTest::newRow("clock") << "clock" << false << 0xE00E << 0 << "V";
        QTest::newRow("clock, the IMEI's word") << "clock" << false << 0xE025 << -6 << "";
        QTest::newRow("clock 7000") << "clock" << true << 0x700E << 0 << "V";
        QTest::newRow("clock 7000, the other family's word") << "clock" << true << 0xE00E << -6 << "";
    }
    void textReadsTakeOnlyTheirOwnWord()
    {
        QFETCH(QString, read);
        QFETCH(bool, family7000);
        QFETCH(int, replyWord);
        QFETCH(int, result);
        QFETCH(QString, text);
        Rig rig;
        // Family7000 moves the clock read to 0x700E, so in that family a reply with 0xE00E is
        // refused.
        rig.state.Family7000 = family7000;
        rig.answerWith(FrameBytes({}, quint16(replyWord), "V"));
        // Any name other than version or imei reads the clock.
        const TextReply reply = read == "version" ? ReadVersionText(rig.ex)
                                : read == "imei"  ? ReadImeiText(rig.ex)
                                                  : ReadClockText(rig.ex);
        QCOMPARE(reply.result, result);
        QCOMPARE(reply.text, text);
    }

    // A slow unit answers each request after its wait ended: the IMEI's late answer is not the
    // version, and neither read reports a value.
    void lateAnswersAreNoAnswerToTheNextRead()
    {
        // Every request is answered 4500 ms later with its own word. The IMEI reply, landing after
        // the IMEI wait has ended, is not taken by the following version read either.
        Rig rig;
        rig.link.onWrite = [&rig](const QByteArray &frame) {
            const quint16 word = WordAt(frame, 4);
            rig.link.deliverIn(4500, FrameBytes({}, word, word == CmdGetImei ? "861234567890123" : "V1.0"));
        };
        const TextReply imei = ReadImeiText(rig.ex);
        const TextReply version = ReadVersionText(rig.ex);
        QCOMPARE(imei.result, int(FrameResult::NoReply));
        QCOMPARE(version.result, int(FrameResult::NoReply));
        QCOMPARE(version.text, QString());
    }

    void clockWordsFollowTheFamily_data()
    {
        QTest::addColumn<bool>("family7000");
        QTest::addColumn<int>("readWord");
        QTest::addColumn<int>("setWord");
        QTest::newRow("default") << false << 0xE00E << 0xE00D;
        QTest::newRow("7000") << true << 0x700E << 0x700D;
    }
    // The family picks both clock words. The set frame carries the time as 19 ASCII bytes at
    // offset 6, right after the word, and the control log records the value set.
    void clockWordsFollowTheFamily()
    {
        QFETCH(bool, family7000);
        QFETCH(int, readWord);
        QFETCH(int, setWord);
        Rig rig;
        rig.state.Family7000 = family7000;
        rig.answerWith(Accepted);
        // The return value is ignored; this call is here only to put the read frame first for the
        // word check.
        GetClock(rig.ex);
        QCOMPARE(SetClock(rig.ex, QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))), 0);
        QCOMPARE(int(rig.wordOfFrame(0)), readWord);
        QCOMPARE(int(rig.wordOfFrame(1)), setWord);
        QCOMPARE(rig.link.written.at(1).mid(6, 19), QByteArray("2024-03-05 07:08:09"));
        QCOMPARE(rig.ui.control, QStringList{"设置设备时钟=2024-03-05 07:08:09"});
    }

    // reset picks ResetMenu over FactoryDefaultsMenu, answer is the user's reply to the
    // confirmation, and an empty reply means silence. Cancelled rows expect the text the panel
    // held before.
    void menuOperations_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("text");
        QTest::newRow("defaults ok") << false << true << Accepted << "[参数设置成功]";
        QTest::newRow("defaults refused") << false << true << Refused << "[参数设置失败]";
        QTest::newRow("defaults silent") << false << true << QByteArray() << "[参数设置失败，设备无响应！]";
        QTest::newRow("defaults bad sum")
            << false << true << hex("AA55000400F000F5") << "[参数设置失败，返回帧校验错误！]";
        QTest::newRow("defaults cancelled") << false << false << Accepted << "[previous]";
        QTest::newRow("reset ok") << true << true << Accepted << "[复位设备成功]";
        QTest::newRow("reset bad header")
            << true << true << hex("0102030405060708") << "[复位设备失败，非法的返回串！]";
        QTest::newRow("reset cancelled") << true << false << Accepted << "[previous]";
    }
    void menuOperations()
    {
        QFETCH(bool, reset);
        QFETCH(bool, answer);
        QFETCH(QByteArray, reply);
        QFETCH(QString, text);
        Rig rig;
        // WorkMode starts at 1, so the last check shows that ResetMenu sets it to 0 in every row,
        // answered, failed or cancelled, while FactoryDefaultsMenu leaves it alone.
        rig.state.WorkMode = 1;
        rig.ui.panel = "[previous]";
        rig.ui.answer = answer;
        if (!reply.isEmpty())
            rig.answerWith(reply);
        reset ? ResetMenu(rig.ex) : FactoryDefaultsMenu(rig.ex);
        // Each menu asks exactly one question, and declining writes nothing.
        QCOMPARE(rig.ui.questions.size(), 1);
        QCOMPARE(rig.ui.log, QStringList{text});
        QCOMPARE(rig.link.written.size(), answer ? 1 : 0);
        QCOMPARE(int(rig.state.WorkMode), reset ? 0 : 1);
    }

    // An echoed request is named as a reply with the wrong command word, not as silence, in
    // each command's own words; the reads of data give nothing.
    void echoedRequests_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        QTest::newRow("reset") << "reset"
                               << "[复位设备失败，返回数据包命令字非法！]";
        QTest::newRow("factory defaults") << "defaults"
                                          << "[参数设置失败，返回数据包命令字非法！]";
        QTest::newRow("work mode") << "mode"
                                   << "[工作模式切换失败，返回数据包命令字非法！]";
        QTest::newRow("status read") << "status"
                                     << "[状态读取失败，返回数据包命令字非法！]";
    }
    // On an echoing line, reset, defaults and work mode return Echo, while GetStatus returns
    // UnknownWord. All four show the "wrong command word" failure text in the panel.
    void echoedRequests()
    {
        QFETCH(QString, command);
        QFETCH(QString, text);
        Rig rig;
        rig.echoLine();
        if (command == "reset")
            QCOMPARE(ResetMenu(rig.ex), int(FrameResult::Echo));
        else if (command == "defaults")
            QCOMPARE(FactoryDefaultsMenu(rig.ex), int(FrameResult::Echo));
        else if (command == "mode")
            QCOMPARE(SwitchWorkMode(rig.ex, 1), int(FrameResult::Echo));
        else
            QCOMPARE(GetStatus(rig.ex), int(FrameResult::UnknownWord));
        QCOMPARE(rig.ui.panel, text);
    }
    // Commands that carry data also return Echo on an echoing line, and the three text reads give
    // empty strings instead of their own echoed request.
    void echoedCommandsWithData()
    {
        Rig rig;
        rig.echoLine();
        QCOMPARE(SetClock(rig.ex, QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))), int(FrameResult::Echo));
        QCOMPARE(SetStatus(rig.ex, 5), int(FrameResult::Echo));
        QCOMPARE(GetImei(rig.ex), QString());
        QCOMPARE(GetVersion(rig.ex), QString());
        QCOMPARE(GetClock(rig.ex), QString());
    }

    // With the serial link closed, each menu shows the same message once, asks nothing and writes
    // nothing.
    void menuOperationsCheckTheLink()
    {
        Rig rig;
        rig.link.serial = false;
        ResetMenu(rig.ex);
        FactoryDefaultsMenu(rig.ex);
        QCOMPARE(rig.ui.messages, QStringList(2, "数据通道未打开，请先打开串口或建立TCP链接"));
        QVERIFY(rig.ui.questions.isEmpty());
        QVERIFY(rig.link.written.isEmpty());
    }

    // Codes 0 and 5 have texts, while 7 and -2 map to an empty string.
    void statusTexts()
    {
        QCOMPARE(StatusText(5), QString("DTU状态=5,在线状态，已登录到数据中心"));
        QCOMPARE(StatusText(0), QString("DTU状态=0,睡眠状态"));
        QCOMPARE(StatusText(7), QString());
        QCOMPARE(StatusText(-2), QString());
    }
};

// Generates main without a GUI application; the moc include compiles the Q_OBJECT class defined in
// this file.
QTEST_GUILESS_MAIN(TestDeviceCommands)
#include "test_devicecommands.moc"
