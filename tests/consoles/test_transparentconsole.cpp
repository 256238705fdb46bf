/*
 * Drives TransparentConsole::Send through the ExchangeRig fakes and checks each outcome: what
 * reaches the link, the TxCount counter, the dialogue line, the messages and the trace log. The
 * Rig pins the time-of-day text so that expected lines can be written out in full, and it counts
 * the clock's sleeps. Stubs set on clock.onSleep run between two writes of a repeated send, so
 * tests use them to click again, to stop or to close in the middle of a send. SentLine,
 * InputCaption, RepeatCounts and TimeOfDayText are checked as plain functions.
 */
#include "consoles/transparentconsole.h"
#include "support/exchangerig.h"

#include <QTest>

// The console is declared after the ExchangeRig base, so the base's ex already exists when the
// console is built from it.
struct Rig : ExchangeRig {
    TransparentConsole console{ex};
    int sleeps = 0;

    Rig()
    {
        // A fixed clock text makes every expected dialogue line start with "07:08:09".
        console.timeOfDay = [] { return QStringLiteral("07:08:09"); };
        // Counts the sleeps; in the repeated-send test 1000 writes give 1000 sleeps.
        clock.onSleep = [this](qint64) { ++sleeps; };
    }
};

class TestTransparentConsole : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A sent line is the time, the label, the hex dump in braces (hex mode only, each byte
    // followed by a space), the bytes read as GBK text, and the repeat count with 次.
    void sentLine_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("line");
        // In hex mode the bytes 01 03 are also shown as the raw characters \x01\x03 after the
        // dump.
        QTest::newRow("hex") << int(InputMode::Hex) << hex("0103") << "1"
                             << "07:08:09 发送数据：{01 03 }\x01\x03[1次]";
        QTest::newRow("text") << int(InputMode::Text) << QByteArray("AT\r\n") << "10"
                              << "07:08:09 发送数据：AT\r\n[10次]";
        // A zero byte is carried into the line as QChar(0) and does not end the text.
        QTest::newRow("zero byte kept") << int(InputMode::Text) << QByteArray("A\0B", 3) << "1"
                                        << QString("07:08:09 发送数据：A") + QChar(0) + "B[1次]";
        // D6 D0 is one GBK character, so the text part shows 中 and not two separate bytes.
        QTest::newRow("GBK shown as text") << int(InputMode::Hex) << hex("D6D0") << "1000"
                                           << "07:08:09 发送数据：{D6 D0 }中[1000次]";
    }
    void sentLine()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, data);
        QFETCH(QString, repeat);
        QFETCH(QString, line);
        QCOMPARE(SentLine("07:08:09", InputMode(mode), data, repeat), line);
    }

    // Without a link Send returns before anything is counted: TxCount stays at the 7 set here, and
    // only the message appears.
    void noLinkShowsMessageOnly()
    {
        Rig rig;
        rig.link.serial = false;
        rig.state.TxCount = 7;
        QCOMPARE(rig.console.Send("0103", InputMode::Hex, "1"), SendOutcome::NoLink);
        QCOMPARE(rig.ui.messages, QStringList{"数据通道未打开，请先打开串口或建立TCP链接"});
        QVERIFY(rig.link.written.isEmpty());
        QVERIFY(rig.ui.transparent.isEmpty());
        QCOMPARE(rig.state.TxCount, 7);
    }

    // Each row holds characters outside hex digits and blanks (a comma, an x, a letter O), so the
    // whole input is refused.
    void hexInputThatIsNotHexSendsNothing_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("commas") << "01,03,00,00,00,01";
        QTest::newRow("0x prefixes") << "0x01 0x03";
        QTest::newRow("letter O for zero") << "1F9O";
    }
    void hexInputThatIsNotHexSendsNothing()
    {
        QFETCH(QString, input);
        Rig rig;
        // Nothing is sent even though parts of each input are valid hex.
        QCOMPARE(rig.console.Send(input, InputMode::Hex, "1"), SendOutcome::InvalidHex);
        QCOMPARE(rig.ui.messages, QStringList{InvalidHexInputMessage()});
        QVERIFY(rig.link.written.isEmpty());
        QVERIFY(rig.ui.transparent.isEmpty());
        QCOMPARE(rig.state.TxCount, 0);
    }

    // With the serial port closed, an open TCP link is enough for Send to write.
    void tcpAloneIsALink()
    {
        Rig rig;
        rig.link.serial = false;
        rig.link.tcp = true;
        QCOMPARE(rig.console.Send("AT", InputMode::Text, "1"), SendOutcome::Sent);
        QCOMPARE(rig.link.written, QList<QByteArray>{"AT"});
    }

    // A lone hex digit makes no whole byte, and blanks and line breaks carry none, so these inputs
    // give no bytes; unlike a refusal, no message is shown.
    void emptyDataDoesNothing_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("mode");
        QTest::newRow("single hex digit") << "1" << int(InputMode::Hex);
        QTest::newRow("hex blanks") << "  " << int(InputMode::Hex);
        QTest::newRow("single hex digit between line breaks") << "\r\n1\n" << int(InputMode::Hex);
        QTest::newRow("empty text") << "" << int(InputMode::Text);
    }
    void emptyDataDoesNothing()
    {
        QFETCH(QString, input);
        QFETCH(int, mode);
        Rig rig;
        QCOMPARE(rig.console.Send(input, InputMode(mode), "1"), SendOutcome::NothingToSend);
        QVERIFY(rig.link.written.isEmpty());
        QVERIFY(rig.ui.transparent.isEmpty());
        QVERIFY(rig.ui.messages.isEmpty());
    }

    // Five bytes written 1000 times add 5 × 1000 = 5000 to TxCount, yet the dialogue gets one line
    // with [1000次].
    void repeatedSendCountsAndWritesOneLine()
    {
        Rig rig;
        QCOMPARE(rig.console.Send("01 02 03 04 05", InputMode::Hex, "1000"), SendOutcome::Sent);
        QCOMPARE(rig.link.written.size(), 1000);
        QCOMPARE(rig.link.written.last(), hex("0102030405"));
        QCOMPARE(rig.state.TxCount, 5000);
        QCOMPARE(rig.sleeps, 1000); // events handled between the writes
        QCOMPARE(rig.ui.transparent,
                 QStringList{"07:08:09 发送数据：{01 02 03 04 05 }\x01\x02\x03\x04\x05[1000次]"});
    }

    // A hex dump pasted over several lines sends its bytes and nothing else.
    void multiLineHexSendsOnlyTheDigits()
    {
        Rig rig;
        // Line breaks in hex input are skipped like blanks; the digits give the five bytes 01 03
        // 0A 0B 0C.
        QCOMPARE(rig.console.Send("01 03\r\n0A 0B\n0C\r\n", InputMode::Hex, "1"), SendOutcome::Sent);
        QCOMPARE(rig.link.written, QList<QByteArray>{hex("01030A0B0C")});
        QCOMPARE(rig.state.TxCount, 5);
        // The \n in the expected line is the byte 0A shown as text, not a line break from the
        // input.
        QCOMPARE(rig.ui.transparent,
                 QStringList{"07:08:09 发送数据：{01 03 0A 0B 0C }\x01\x03\n\x0B\x0C[1次]"});
    }

    // At AccessLevel 1 the written bytes also go to the log as hex after 下行：.
    void rawDataIsTracedAtAccessLevelOne()
    {
        Rig rig;
        rig.state.AccessLevel = 1;
        rig.console.Send("AB", InputMode::Hex, "1");
        QCOMPARE(rig.ui.log, QStringList{"下行：AB "});
    }

    // A CRC appended in text mode leaves hex digits in the box; text mode sends them as characters.
    void crcThenTextModeSendsDigits()
    {
        Rig rig;
        // AppendModbusCrc appends the four CRC hex digits 840A, giving a 16-character box.
        const QString box = AppendModbusCrc("010300000001").value();
        rig.console.Send(box, InputMode::Text, "1");
        // Text mode sends the 16 digits as 16 ASCII bytes, so TxCount becomes 16 and not 8.
        QCOMPARE(rig.link.written, QList<QByteArray>{"010300000001840A"});
        QCOMPARE(rig.state.TxCount, 16);
    }

    // Empty, zero, negative and non-numeric counts are all refused with one message before
    // anything is written.
    void invalidRepeatCountIsRefused_data()
    {
        QTest::addColumn<QString>("repeat");
        QTest::newRow("empty") << "";
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-5";
        QTest::newRow("not a number") << "x";
    }
    void invalidRepeatCountIsRefused()
    {
        QFETCH(QString, repeat);
        Rig rig;
        QCOMPARE(rig.console.Send("01", InputMode::Hex, repeat), SendOutcome::InvalidRepeat);
        QCOMPARE(rig.ui.messages, QStringList{InvalidRepeatMessage()});
        QVERIFY(rig.link.written.isEmpty());
    }

    // A click handled between two writes must not start a second send inside the first.
    void clickDuringSendIsRefused()
    {
        Rig rig;
        QList<SendOutcome> nested;
        // Every sleep tries a nested send; each must return Busy while the outer send is under
        // way.
        rig.clock.onSleep = [&](qint64) { nested.append(rig.console.Send("FF", InputMode::Hex, "1")); };
        QCOMPARE(rig.console.Send("01", InputMode::Hex, "10"), SendOutcome::Sent);
        QCOMPARE(nested, QList<SendOutcome>(10, SendOutcome::Busy));
        QCOMPARE(rig.link.written, QList<QByteArray>(10, hex("01")));
        // Once the outer send is over, a new send is taken again.
        QCOMPARE(rig.console.Send("02", InputMode::Hex, "1"), SendOutcome::Sent);
    }

    void closingStopsALongRepetition()
    {
        Rig rig;
        // AppClosing is set during the third sleep, after the third write; no fourth write
        // follows.
        rig.clock.onSleep = [&](qint64) {
            if (++rig.sleeps == 3)
                rig.state.AppClosing = true;
        };
        QList<bool> running;
        rig.console.repeatedSendChanged = [&](bool on) { running.append(on); };
        QCOMPARE(rig.console.Send("01", InputMode::Hex, "10000"), SendOutcome::Interrupted);
        QCOMPARE(rig.link.written.size(), 3);
        // An interrupted send leaves no dialogue line, unlike a stopped one.
        QVERIFY(rig.ui.transparent.isEmpty());
        QCOMPARE(running, (QList<bool>{true, false}));
    }

    // "ABCDE" 10,000 times stopped between two writes: the writes end there and the line says
    // how many were made; the send said when it began and ended.
    void aRepeatedSendStopsBetweenTwoWrites()
    {
        Rig rig;
        QList<bool> running;
        rig.console.repeatedSendChanged = [&](bool on) { running.append(on); };
        // Each sleep also checks that repeatedSendRunning() reports the send as running.
        rig.clock.onSleep = [&](qint64) {
            QVERIFY(rig.console.repeatedSendRunning());
            if (++rig.sleeps == 3)
                rig.console.StopSending();
        };
        QCOMPARE(rig.console.Send("ABCDE", InputMode::Text, "10000"), SendOutcome::Stopped);
        QCOMPARE(rig.link.written, QList<QByteArray>(3, "ABCDE"));
        // Three writes of five bytes give 15.
        QCOMPARE(rig.state.TxCount, 15);
        QCOMPARE(rig.ui.transparent, QStringList{"07:08:09 发送数据：ABCDE[3次]"});
        QCOMPARE(running, (QList<bool>{true, false}));
        QVERIFY(!rig.console.repeatedSendRunning());

        // A stop asked for while nothing runs does not cut the next send short; a single write
        // is no repeated send.
        rig.clock.onSleep = nullptr;
        // This stop comes while no send runs; the next send of 10 still makes all 10 writes.
        rig.console.StopSending();
        QCOMPARE(rig.console.Send("AB", InputMode::Text, "10"), SendOutcome::Sent);
        QCOMPARE(rig.console.Send("AB", InputMode::Text, "1"), SendOutcome::Sent);
        QCOMPARE(rig.link.written.size(), 3 + 10 + 1);
        // Only the 10-time send adds a true/false pair; the single send leaves running unchanged.
        QCOMPARE(running, (QList<bool>{true, false, true, false}));
    }

    // From the qint32 maximum, two bytes wrap round: max + 1 is min, and + 1 more gives min + 1.
    void counterWrapsInsteadOfOverflowing()
    {
        Rig rig;
        rig.state.TxCount = std::numeric_limits<qint32>::max();
        rig.console.Send("0102", InputMode::Hex, "1");
        QCOMPARE(rig.state.TxCount, std::numeric_limits<qint32>::min() + 1);
    }

    void clearCounters()
    {
        Rig rig;
        // ClearCounters does not need a link, unlike Send.
        rig.link.serial = false; // works without a link
        rig.state.TxCount = 30;
        rig.state.RxCount = 12;
        rig.console.ClearCounters();
        QCOMPARE(rig.state.TxCount, 0);
        QCOMPARE(rig.state.RxCount, 0);
    }

    void captionsAndLists()
    {
        QCOMPARE(InputCaption(InputMode::Hex), QString("文字输入窗口[HEX模式]"));
        QCOMPARE(InputCaption(InputMode::Text), QString("文字输入窗口(文本模式)"));
        QCOMPARE(RepeatCounts(), (QStringList{"1", "10", "50", "100", "1000", "10000"}));
        // With the default locale the text is only checked to be non-empty, since its form depends
        // on the locale.
        QVERIFY(!TimeOfDayText(QTime(7, 8, 9)).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTransparentConsole)
#include "test_transparentconsole.moc"
