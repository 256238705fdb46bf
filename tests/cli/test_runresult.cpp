// The one JSON object of a dtuctl run, as RunResult builds it.

#include "cli/runresult.h"
#include "params/writing.h"
#include "protocol/frame.h"

#include <QTest>

class TestRunResult : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The common fields come first, whatever a command set; the exit status decides ok.
    void commonFieldsComeFirst()
    {
        RunResult result;
        result.set("csq", 23);
        result.end({ExitDevice, OutcomeCode::NoReply, QStringLiteral("信号读取失败")});
        QCOMPARE(result.line(ExitDevice),
                 QString(R"({"ok":false,"exit":1,"result":"信号读取失败","code":"no-reply","csq":23})"));
    }

    // A field set again keeps its place and takes the new value.
    void fieldSetAgainKeepsItsPlace()
    {
        RunResult result;
        result.set("sent", nullptr);
        result.set("received", nlohmann::ordered_json::array());
        result.set("sent", JsonText("AT"));
        result.end({ExitOk, OutcomeCode::Ok, QStringLiteral("sent")});
        QCOMPARE(result.line(ExitOk),
                 QString(R"({"ok":true,"exit":0,"result":"sent","code":"ok","sent":"AT","received":[]})"));
    }

    // A run that never ended through the result, or ended otherwise than it recorded, gets the
    // code its exit status implies and keeps its text.
    void codeImpliedByTheExitStatus_data()
    {
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("code");
        QTest::newRow("0") << int(ExitOk) << "ok";
        QTest::newRow("1") << int(ExitDevice) << "no-reply";
        QTest::newRow("2") << int(ExitUsage) << "usage";
        QTest::newRow("3") << int(ExitLink) << "link";
        QTest::newRow("4") << int(ExitOutput) << "output-failed";
    }
    void codeImpliedByTheExitStatus()
    {
        QFETCH(int, exit);
        QFETCH(QString, code);
        const nlohmann::ordered_json never = RunResult().object(exit);
        QCOMPARE(QString::fromStdString(never["code"]), code);
        QCOMPARE(never["ok"].get<bool>(), exit == ExitOk);
        QCOMPARE(QString::fromStdString(never["result"]), QString());

        RunResult other;
        other.end({exit == ExitOk ? ExitDevice : ExitOk, OutcomeCode::Differs, QStringLiteral("text")});
        const nlohmann::ordered_json object = other.object(exit);
        QCOMPARE(QString::fromStdString(object["code"]), code);
        QCOMPARE(QString::fromStdString(object["result"]), QString("text"));
    }

    void frameResultCodes_data()
    {
        QTest::addColumn<int>("frameResult");
        QTest::addColumn<QString>("code");
        QTest::newRow("acknowledged") << FrameResult::Acknowledged << "ok";
        QTest::newRow("refused") << FrameResult::Refused << "refused";
        QTest::newRow("no reply") << FrameResult::NoReply << "no-reply";
        QTest::newRow("bad header") << FrameResult::BadHeader << "bad-header";
        QTest::newRow("bad checksum") << FrameResult::BadChecksum << "checksum";
        QTest::newRow("link closed") << FrameResult::LinkClosed << "link-lost";
        QTest::newRow("unknown word") << FrameResult::UnknownWord << "wrong-word";
        QTest::newRow("echo") << FrameResult::Echo << "echo";
        QTest::newRow("a result without a name") << -99 << "no-reply";
    }
    void frameResultCodes()
    {
        QFETCH(int, frameResult);
        QFETCH(QString, code);
        QCOMPARE(QString(FrameResultCode(frameResult)), code);
    }

    // A write's code tells the person's invalid value from the device's bad reply, though the
    // two share their text.
    void writeResultCodes_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("acknowledged") << FrameResult::Acknowledged << "ok"
                                      << "[参数设置成功]";
        QTest::newRow("invalid value") << WriteResult::Invalid << "invalid-value"
                                       << "[参数设置失败，输入了非法内容！]";
        QTest::newRow("bad header") << FrameResult::BadHeader << "bad-header"
                                    << "[参数设置失败，输入了非法内容！]";
        QTest::newRow("link lost") << WriteResult::LinkLost << "link-lost"
                                   << "[参数设置失败，数据通道已断开！]";
        QTest::newRow("echo") << FrameResult::Echo << "echo"
                              << "[参数设置失败，返回数据包命令字非法！]";
        QTest::newRow("no such row") << WriteResult::NoSuchRow << "usage"
                                     << "[参数设置失败]";
    }
    void writeResultCodes()
    {
        QFETCH(int, result);
        QFETCH(QString, code);
        QFETCH(QString, text);
        WriteOutcome::Row row;
        row.result = result;
        QCOMPARE(QString(OutcomeCodeOf(row.outcome())), code);
        QCOMPARE(WriteResultText(result), text);
    }

    // Text that is no UTF-8 (a script's lone surrogate) is replaced; the line is still printed.
    void textThatIsNoUtf8IsReplaced()
    {
        RunResult result;
        result.set("version", std::string("V1\xff"));
        result.end({ExitOk, OutcomeCode::Ok, QString(QChar(0xD800))});
        const QString line = result.line(ExitOk);
        QVERIFY2(line.contains(QStringLiteral("\"version\":\"V1\uFFFD\"")), qPrintable(line));
        QVERIFY2(line.startsWith(QStringLiteral("{\"ok\":true,\"exit\":0,\"result\":\"")), qPrintable(line));
    }
};

QTEST_APPLESS_MAIN(TestRunResult)
#include "test_runresult.moc"
