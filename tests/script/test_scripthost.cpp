#include "script/scripthost.h"
#include "support/busymachine.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

class TestScriptHost : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void resultsAsText_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("string") << "\"E00E\""
                                << "E00E";
        QTest::newRow("number") << "6500"
                                << "6500";
        QTest::newRow("fraction") << "1.5"
                                  << "1.5";
        QTest::newRow("undefined") << "undefined"
                                   << "";
        QTest::newRow("null") << "null"
                              << "";
        QTest::newRow("statement") << "hexinput=\"0102\""
                                   << "0102";
    }
    void resultsAsText()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        ScriptHost host;
        QCOMPARE(host.evaluate(code), text);
    }

    // Objects become text as String() makes them, even when the script redefines String.
    void objectsAsText_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("own toString") << "({ toString: function () { return 'E0'; } })"
                                      << "E0";
        QTest::newRow("valueOf when toString gives no primitive")
            << "({ toString: function () { return {}; }, valueOf: function () { return 7; } })"
            << "7";
        QTest::newRow("array") << "[1, 'a']"
                               << "1,a";
        QTest::newRow("String redefined") << "String = function () { return 'x'; }; [2]"
                                          << "2";
    }
    void objectsAsText()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        ScriptHost host;
        QCOMPARE(host.evaluate(code), text);
    }

    // GbkText(hex) decodes GBK as the program does; a script's own function of the name wins.
    void gbkTextHelper_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("Chinese") << "GbkText('D6D0CEC4')"
                                 << "中文";
        QTest::newRow("euro sign, lower case digits") << "GbkText('80d6d0')"
                                                      << "€中";
        QTest::newRow("a lone lead byte is kept") << "GbkText('41B0').charCodeAt(1).toString(16)"
                                                  << "dcb0";
        QTest::newRow("a lone last digit") << "GbkText('414')"
                                           << "A";
        // Hex that is no hex is read by no rule of its own: it gives no text at all.
        QTest::newRow("letter O for a zero") << "GbkText('41O0')"
                                             << "";
        QTest::newRow("no text") << "GbkText() + GbkText(null) + GbkText('')"
                                 << "";
        QTest::newRow("the script's own") << "function GbkText(h) { return 'own ' + h; } GbkText('41')"
                                          << "own 41";
    }
    void gbkTextHelper()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        ScriptHost host;
        QCOMPARE(host.evaluate(code), text);
    }

    void globalsPersist()
    {
        ScriptHost host;
        host.evaluate(
            "var counter = 41; function GetCmd(n){ return n == 'CMD_GETPARAM' ? '7000' : 'E000'; }");
        QCOMPARE(host.evaluate("++counter"), QString("42"));
        QCOMPARE(host.GetCmd("CMD_GETPARAM"), QString("7000"));
    }

    void errorsCarryTheEngineText_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("contains");
        QTest::newRow("reference") << "NoSuchFunction()"
                                   << "NoSuchFunction";
        QTest::newRow("syntax") << "function ("
                                << "SyntaxError";
        QTest::newRow("thrown text") << "throw 'bad value'"
                                     << "bad value";
        QTest::newRow("thrown number") << "throw 42"
                                       << "42";
        QTest::newRow("recursion") << "function f(){ return f(); } f()"
                                   << "RangeError";
        // A result is known only once it is text: a conversion that throws is an error too.
        QTest::newRow("toString throws") << "({ toString: function () { throw 'no text'; } })"
                                         << "no text";
        QTest::newRow("toString throws an Error")
            << "function GetCmd(n) { return { toString: function () { throw new Error('no word'); } }; }"
               " GetCmd('CMD_RESET');"
            << "Error: no word";
        QTest::newRow("no primitive")
            << "({ toString: function () { return {}; }, valueOf: function () { return {}; } })"
            << "TypeError";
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

    // One action's evaluations share one budget of script time: a row that loops costs its own
    // time limit at most, and once the budget is used the rest fail at once without running.
    void oneActionSharesOneBudget()
    {
        ScriptHost host(200);
        host.evaluate("var calls = 0; function Loop() { calls++; for (;;) {} }");
        QStringList errors;
        {
            const ScriptHost::ActionScope action(host, 300);
            for (int row = 0; row < 5; ++row) {
                try {
                    host.evaluate("Loop()");
                } catch (const ScriptError &e) {
                    errors << e.text();
                }
            }
            // Every further evaluation of the action fails, however short.
            QVERIFY_THROWS_EXCEPTION(ScriptError, host.evaluate("1+1"));
            QVERIFY_THROWS_EXCEPTION(ScriptError, host.callWithHexInput("01", "Loop"));
        }
        QCOMPARE(errors.size(), 5);
        QVERIFY2(errors[0].contains("脚本运行超时"), qPrintable(errors[0])); // its own limit
        for (int row = 1; row < 5; ++row)
            QVERIFY2(errors[row].contains("本次操作的脚本运行时间已超过0.3秒"), qPrintable(errors[row]));
        QCOMPARE(host.evaluate("calls"), "2"); // the third row on never ran

        // The next action has a budget of its own; without one only the time limit applies.
        {
            const ScriptHost::ActionScope next(host, 300);
            QCOMPARE(host.evaluate("1+1"), "2");
        }
        QVERIFY_THROWS_EXCEPTION(ScriptError, host.evaluate("Loop()"));
        QVERIFY_THROWS_EXCEPTION(ScriptError, host.evaluate("Loop()"));
        QCOMPARE(host.evaluate("calls"), "4");
    }

    // An action inside another (a read that verifies a write) draws on the outer budget.
    void nestedActionsJoinTheOuter()
    {
        ScriptHost host(200);
        host.evaluate("var calls = 0; function Loop() { calls++; for (;;) {} }");
        {
            const ScriptHost::ActionScope outer(host, 250);
            QVERIFY_THROWS_EXCEPTION(ScriptError, host.evaluate("Loop()"));
            {
                const ScriptHost::ActionScope inner(host, 10000);
                QVERIFY_THROWS_EXCEPTION(ScriptError, host.evaluate("Loop()"));
                QVERIFY_THROWS_EXCEPTION(ScriptError, host.evaluate("Loop()"));
            }
            QVERIFY_THROWS_EXCEPTION(ScriptError, host.evaluate("1+1"));
        }
        QCOMPARE(host.evaluate("calls"), "2");
    }

    // Both limits count the script's own CPU time: on a machine whose every core is taken
    // several times over, work that fits them takes far longer on the wall clock and still
    // finishes; a loop is still stopped.
    void limitsCountTheScriptsOwnTime_data()
    {
        QTest::addColumn<int>("timeLimitMs");
        QTest::addColumn<int>("budgetMs"); // 0: no action
        QTest::newRow("time limit") << 200 << 0;
        QTest::newRow("action budget") << 10000 << 200;
    }
    void limitsCountTheScriptsOwnTime()
    {
        QFETCH(int, timeLimitMs);
        QFETCH(int, budgetMs);
        ScriptHost host(timeLimitMs);
        host.evaluate(BurnFunction);
        const QString burn = QStringLiteral("Burn(%1)").arg(BurnStepsFor(host, 40));

        std::optional<ScriptHost::ActionScope> action;
        if (budgetMs > 0)
            action.emplace(host, budgetMs);
        {
            const BusyMachine busy;
            host.evaluate(burn);
            host.evaluate(burn);
        }
        QVERIFY_THROWS_EXCEPTION(ScriptError, host.evaluate("for (;;) {}"));
    }

    // A period shorter than the one the watchdog waits for is watched from its start: the loop
    // ends after the action's 100 ms, not after the 3 s the previous call was given.
    void aShorterPeriodIsWatchedAtOnce()
    {
        ScriptHost host(3000);
        QCOMPARE(host.evaluate("1"), "1");
        const ScriptHost::ActionScope action(host, 100);
        const ThreadCpuClock cpu = ThreadCpuClock::ofThisThread();
        const qint64 before = cpu.nowNs();
        QVERIFY_THROWS_EXCEPTION(ScriptError, host.evaluate("for (;;) {}"));
        const qint64 usedMs = (cpu.nowNs() - before) / 1000000;
        QVERIFY2(usedMs < 1500, qPrintable(QString::number(usedMs)));
    }

    // Turning a result into text runs script code too (toString); it may not escape the watchdog.
    void watchdogCoversTheConversionToText_data()
    {
        QTest::addColumn<QString>("code");
        const QString endless = "({ toString: function () { for (;;) {} } })";
        QTest::newRow("returned object") << endless;
        QTest::newRow("returned by GetCmd")
            << "function GetCmd(n) { return " + endless + "; } GetCmd('CMD_RESET');";
        QTest::newRow("thrown object") << "throw " + endless;
        QTest::newRow("thrown error")
            << "var e = new Error('x'); e.toString = function () { for (;;) {} }; throw e;";
    }
    void watchdogCoversTheConversionToText()
    {
        QFETCH(QString, code);
        ScriptHost host(200);
        try {
            host.evaluate(code);
            QFAIL("no error raised");
        } catch (const ScriptError &e) {
            QVERIFY2(e.text().contains("超时"), qPrintable(e.text()));
        }
        QCOMPARE(host.evaluate("1+1"), QString("2"));
    }

    // The engine's native sort went on calling an interrupted comparator for tens of seconds.
    void watchdogStopsALongSort_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("with a comparator") << "a.sort(function (x, y) { return x - y; })";
        QTest::newRow("as text") << "a.sort()";
    }
    void watchdogStopsALongSort()
    {
        QFETCH(QString, code);
        ScriptHost host(1000);
        host.evaluate("var a = [];");
        for (int chunk = 0; chunk < 20; ++chunk) // in steps, each well within the time limit
            host.evaluate("for (var i = 0; i < 100000; i++) a.push((a.length * 7919) % 1000003);");
        QElapsedTimer elapsed;
        elapsed.start();
        QVERIFY_THROWS_EXCEPTION(ScriptError, host.evaluate(code));
        // The native sort took over 20 s here; the bound is generous for a loaded machine.
        QVERIFY2(elapsed.elapsed() < 8000, qPrintable(QString::number(elapsed.elapsed())));
    }

    // Sorting keeps the language's rules: stable, text order by default, undefined then holes last.
    void sortKeepsItsRules_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("text order") << "[3, 1, 10, 2].sort().join()"
                                    << "1,10,2,3";
        QTest::newRow("comparator") << "[3, 1, 10, 2].sort(function (x, y) { return x - y; }).join()"
                                    << "1,2,3,10";
        QTest::newRow("stable")
            << "[{k: 1, v: 'a'}, {k: 0, v: 'b'}, {k: 1, v: 'c'}, {k: 0, v: 'd'}]"
               ".sort(function (x, y) { return x.k - y.k; }).map(function (o) { return o.v; }).join()"
            << "b,d,a,c";
        QTest::newRow("undefined and holes last") << "var h = [3, undefined, , 1].sort(); [h.length, h[0], "
                                                     "h[1], h[2] === undefined, 2 in h, 3 in h].join()"
                                                  << "4,1,3,true,true,false";
        QTest::newRow("returns the array") << "var s = [2, 1]; s.sort() === s"
                                           << "true";
        QTest::newRow("array-like")
            << "var o = {length: 3, 0: 'c', 1: 'a', 2: 'b'}; Array.prototype.sort.call(o);"
               " o[0] + o[1] + o[2]"
            << "abc";
        QTest::newRow("bad comparator") << "try { [1].sort(5); 'no error' } catch (e) { e.name }"
                                        << "TypeError";
        QTest::newRow("not enumerable") << "Object.keys(Array.prototype).indexOf('sort')"
                                        << "-1";
    }
    void sortKeepsItsRules()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        ScriptHost host;
        QCOMPARE(host.evaluate(code), text);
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
