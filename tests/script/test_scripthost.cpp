#include "script/scripthost.h"

#include <QTemporaryDir>
#include <QTest>

class TestScriptHost : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resultsAsText_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("string") << "\"E00E\"" << "E00E";
        QTest::newRow("number") << "6500" << "6500";
        QTest::newRow("fraction") << "1.5" << "1.5";
        QTest::newRow("undefined") << "undefined" << "";
        QTest::newRow("null") << "null" << "";
        QTest::newRow("statement") << "hexinput=\"0102\"" << "0102";
    }
    void resultsAsText()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        ScriptHost host;
        QCOMPARE(host.evaluate(code), text);
    }

    void globalsPersist()
    {
        ScriptHost host;
        host.evaluate("var counter = 41; function GetCmd(n){ return n == 'CMD_GETPARAM' ? '7000' : 'E000'; }");
        QCOMPARE(host.evaluate("++counter"), QString("42"));
        QCOMPARE(host.GetCmd("CMD_GETPARAM"), QString("7000"));
    }

    void errorsCarryTheEngineText_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("contains");
        QTest::newRow("reference") << "NoSuchFunction()" << "NoSuchFunction";
        QTest::newRow("syntax") << "function (" << "SyntaxError";
        QTest::newRow("thrown text") << "throw 'bad value'" << "bad value";
        QTest::newRow("thrown number") << "throw 42" << "42";
        QTest::newRow("recursion") << "function f(){ return f(); } f()" << "RangeError";
    }
    void errorsCarryTheEngineText()
    {
        QFETCH(QString, code);
        QFETCH(QString, contains);
        ScriptHost host;
        try {
            host.evaluate(code);
            QFAIL("no error raised");
        } catch (const ScriptError &e) {
            QVERIFY2(e.text().contains(contains), qPrintable(e.text()));
        }
    }

    void watchdogStopsAnEndlessLoop()
    {
        ScriptHost host(200);
        host.evaluate("var kept = 'yes';");
        QVERIFY_THROWS_EXCEPTION(ScriptError, host.evaluate("while(true){}"));
        QCOMPARE(host.evaluate("kept"), QString("yes"));
        QCOMPARE(host.evaluate("1+1"), QString("2"));
    }

    void loadScriptIgnoresItsErrors()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("script.js");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // GBK text, then an error after the definitions it keeps.
        file.write("var name = \"\xCA\xFD\xBE\xDD\"; function PrevCmd(){ return ''; }\nundefinedCall();\n");
        file.close();
        ScriptHost host;
        QVERIFY(host.LoadScript(path));
        QCOMPARE(host.evaluate("name"), QString("数据"));
        QCOMPARE(host.evaluate("PrevCmd()"), QString());

        QString error;
        QVERIFY(!host.LoadScript(dir.filePath("missing.js"), &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestScriptHost)
#include "test_scripthost.moc"
