/*
 * Tests the parameter script codec: turning received bytes into a row's shown text and HexValue,
 * turning an edited text or list choice back into a HexValue, and running row scripts with the hex
 * input set. Most cases are data-driven: each *_data slot declares columns and rows, and the slot
 * of the same name fetches them by those names and checks one call. ParamRig supplies the tables,
 * state, clock, script host and executor that DecodeParam and the encoders take. The checks treat
 * rows from fileRow as starting with the shown text "prev" and the HexValue "HEX:FF", and use
 * those to tell whether a call wrote to a row.
 */
#include "paramrig.h"
#include "params/catalogue.h"
#include "params/scriptcodec.h"

#include <QTest>

// QTest runs the private slots in order, and calls each slot once per row of its matching *_data
// slot.
class TestScriptCodec : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void getFloat_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("text");
        // Two bytes give the same text as the four bytes 41200000, so short input counts as the
        // leading bytes of a 32-bit float. Bytes past the fourth are ignored, and empty input
        // shows zero, always with three decimals.
        QTest::newRow("two bytes") << hex("4120") << "10.000";
        QTest::newRow("four bytes") << hex("41200000") << "10.000";
        QTest::newRow("five bytes use the first four") << hex("4120000099") << "10.000";
        QTest::newRow("negative pi") << hex("C0490FDB") << "-3.142";
        QTest::newRow("empty") << QByteArray() << "0.000";
    }
    void getFloat()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, text);
        QCOMPARE(GetFloatText(value), text);
    }

    // Loading shows the first name whose hex value matches; the hex values may run out only
    // after it.
    void firstListMatch_data()
    {
        QTest::addColumn<QString>("onList");
        QTest::addColumn<QString>("hexValue");
        QTest::addColumn<int>("index"); // -2: OnListError
        // Both names carry 01. FirstListMatch returns index 0, but DecodeParam shows the later
        // name for the same list (see "last match wins" below).
        QTest::newRow("first of two wins") << R"([["x","y"],["01","01"]])"
                                           << "HEX:01" << 0;
        QTest::newRow("second") << R"([["x","y"],["00","01"]])"
                                << "HEX:01" << 1;
        QTest::newRow("none") << R"([["x","y"],["00","01"]])"
                              << "HEX:02" << -1;
        // The value must carry the HEX: prefix, so a bare "01" matches nothing even though the
        // list holds "01".
        QTest::newRow("no prefix never matches") << R"([["x"],["01"]])"
                                                 << "01" << -1;
        // Two names but one hex value. A match on the first name returns before the missing value
        // is reached, while a miss reaches it and throws OnListError.
        QTest::newRow("match before the values run out") << R"([["x","y"],["01"]])"
                                                         << "HEX:01" << 0;
        QTest::newRow("values run out first") << R"([["x","y"],["01"]])"
                                              << "HEX:02" << -2;
    }
    void firstListMatch()
    {
        QFETCH(QString, onList);
        QFETCH(QString, hexValue);
        QFETCH(int, index);
        const OnListTable list = ReadOnList(onList);
        // Rows marked -2 expect a throw instead of an index.
        if (index == -2)
            QVERIFY_THROWS_EXCEPTION(OnListError, FirstListMatch(list, hexValue));
        else
            QCOMPARE(FirstListMatch(list, hexValue), index);
    }

    // DecodeParam on a file row of the main table: the HexValue always follows the value,
    // the shown text by the row's list or OnGet.
    void decodeFileRow_data()
    {
        QTest::addColumn<QString>("onList");
        QTest::addColumn<QString>("onGet");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("display");
        // onOff maps the first name to 01 and the second to 00.
        const QString onOff = QStringLiteral(R"([["开","关"],["01","00"]])");
        QTest::newRow("list match") << onOff << "" << hex("01") << "开";
        // A code no item has is shown as the code, never as the item shown before.
        QTest::newRow("list no match shows the code") << onOff << "" << hex("02") << "02";
        // Matching compares text exactly, so the list's "0a" differs from the upper-case "0A" made
        // from the value.
        QTest::newRow("lower-case list never matches") << R"([["十"],["0a"]])"
                                                       << "" << hex("0A") << "0A";
        // With no bytes nothing matches, yet the shown text is empty rather than the code.
        QTest::newRow("list, empty value") << onOff << "" << QByteArray() << "";
        QTest::newRow("last match wins") << R"([["x","y"],["01","01"]])"
                                         << "" << hex("01") << "y";
        QTest::newRow("GetStr") << ""
                                << "GetStr()" << QByteArray("AB") << "AB";
        // toGbk builds the GBK bytes, so GetStr has to read the value as GBK text to give back the
        // same characters.
        QTest::newRow("GetStr gbk") << ""
                                    << "GetStr()" << toGbk("中文") << "中文";
        QTest::newRow("GetFloat") << ""
                                  << "GetFloat()" << hex("4120") << "10.000";
        // HexToWord reads the bytes as one big-endian word: 0x0102 is 1*256+2 = 258.
        QTest::newRow("script OnGet") << ""
                                      << "HexToWord()" << hex("0102") << "258";
        QTest::newRow("comment only is empty") << ""
                                               << "// nothing to show" << hex("01") << "";
        QTest::newRow("empty OnGet is empty") << ""
                                              << "" << hex("01") << "";
        // A failing OnGet leaves the shown text as it was, while HexValue is still written.
        QTest::newRow("script error keeps text") << ""
                                                 << "noSuchFunction()" << hex("01") << "prev";
        // Not a list: the editor's Length/Mask statements; OnGet decides.
        QTest::newRow("length statement") << "Length=5"
                                          << "HexToWord()" << hex("0010") << "16";
    }
    void decodeFileRow()
    {
        QFETCH(QString, onList);
        QFETCH(QString, onGet);
        QFETCH(QByteArray, value);
        QFETCH(QString, display);
        ParamRig rig;
        rig.mainCurrent();
        // The row's code "0102" is what the key 0x0102 is matched against.
        rig.tables.main.append(fileRow("0102", onList, onGet));
        DecodeParam(rig.ex, rig.tables, 0x0102, value);
        QCOMPARE(rig.tables.main.row(0).DisplayValue, display);
        // HexValue is HEX: plus the value's upper-case hex whatever path set the display, e.g.
        // bytes 0A 0B give "HEX:0A0B".
        QCOMPARE(rig.tables.main.row(0).HexValue, "HEX:" + QString::fromLatin1(value.toHex().toUpper()));
    }

    void brokenListEndsTheWalk()
    {
        ParamRig rig;
        rig.mainCurrent();
        // This list stops partway through its text, so reading it fails and decoding row 0001
        // throws.
        rig.tables.main.append(fileRow("0001", "[[\"a\",", ""));
        // Two names with one value: "a" matches 01 before the list runs out at "b".
        rig.tables.main.append(fileRow("0002", R"([["a","b"],["01"]])", ""));
        QVERIFY_THROWS_EXCEPTION(OnListError, DecodeParam(rig.ex, rig.tables, 0x0001, hex("01")));
        // The match found before the hex values ran out stays.
        QVERIFY_THROWS_EXCEPTION(OnListError, DecodeParam(rig.ex, rig.tables, 0x0002, hex("01")));
        // The second row still shows "a" even though its decode threw.
        QCOMPARE(rig.tables.main.row(1).DisplayValue, "a");
    }

    void lookupIsCaseInsensitiveFirstRowFirst()
    {
        ParamRig rig;
        rig.mainCurrent();
        // Both codes name 0x00AB in a different case. Only the first row is written, and the
        // second keeps "prev".
        rig.tables.main.append(fileRow("00ab", "", "GetStr()"));
        rig.tables.main.append(fileRow("00AB", "", "GetStr()"));
        DecodeParam(rig.ex, rig.tables, 0x00AB, QByteArray("Z"));
        QCOMPARE(rig.tables.main.row(0).DisplayValue, "Z");
        QCOMPARE(rig.tables.main.row(1).DisplayValue, "prev");
    }

    void builtinRowDecodesAfterPause()
    {
        ParamRig rig;
        rig.mainCurrent();
        rig.state.AdvancedMode = true;
        BuildCatalogue(rig.tables.main, rig.state);
        // The built-in row shows the bytes as a decimal word, 0x1964 = 6500, and leaves HexValue
        // empty.
        DecodeParam(rig.ex, rig.tables, 0x0048, hex("1964"));
        const int at = rig.tables.main.findForDecode("0048");
        QCOMPARE(rig.tables.main.row(at).DisplayValue, "6500");
        QCOMPARE(rig.tables.main.row(at).HexValue, QString());
        // The decode slept on the rig's clock, which reads 10 afterwards instead of real time
        // passing.
        QCOMPARE(rig.clock.now(), qint64(10));
    }

    // The window stays live during the pause; a table emptied meanwhile is not written into.
    void builtinRowGoneDuringPause()
    {
        ParamRig rig;
        rig.mainCurrent();
        BuildCatalogue(rig.tables.main, rig.state);
        // onSleep runs during the pause and empties the main table. The decode then finds no row
        // to write, and the table stays at zero rows.
        rig.clock.onSleep = [&](qint64) { rig.tables.main.clearRows(); };
        DecodeParam(rig.ex, rig.tables, 0x0030, QByteArray("12345678"));
        QCOMPARE(rig.tables.main.size(), 0);
    }

    void currentTableDecides_data()
    {
        QTest::addColumn<int>("mainChannel");
        QTest::addColumn<int>("activeChannel");
        QTest::addColumn<QString>("mainText");
        QTest::addColumn<QString>("extText");
        // In these rows the main table is written when its channel equals the active one, and the
        // extended table when the active channel is 0. Where both hold, only the extended table
        // changes, and with -1 neither does.
        QTest::newRow("main current") << 1 << 1 << "Z"
                                      << "prev";
        QTest::newRow("extended current") << 1 << 0 << "prev"
                                          << "Z";
        QTest::newRow("both current: the extended table") << 0 << 0 << "prev"
                                                          << "Z";
        QTest::newRow("none current") << 1 << -1 << "prev"
                                      << "prev";
    }
    void currentTableDecides()
    {
        QFETCH(int, mainChannel);
        QFETCH(int, activeChannel);
        QFETCH(QString, mainText);
        QFETCH(QString, extText);
        ParamRig rig;
        rig.state.MainChannel = mainChannel;
        rig.state.ActiveChannel = activeChannel;
        rig.tables.main.append(fileRow("0102", "", "GetStr()"));
        rig.tables.ext.append(fileRow("0102", "", "GetStr()"));
        DecodeParam(rig.ex, rig.tables, 0x0102, QByteArray("Z"));
        QCOMPARE(rig.tables.main.row(0).DisplayValue, mainText);
        QCOMPARE(rig.tables.ext.row(0).DisplayValue, extText);
    }

    void encodeEdit_data()
    {
        QTest::addColumn<QString>("onSet");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("hexValue");
        QTest::newRow("SetStr") << "SetStr()"
                                << "AB" << true << "HEX:4142";
        // SetStr encodes as GBK, the reverse of the "GetStr gbk" decode.
        QTest::newRow("SetStr gbk") << "SetStr()"
                                    << "中" << true << "HEX:D6D0";
        // Empty text still counts as a change and gives a bare "HEX:".
        QTest::newRow("SetStr empty") << "SetStr()"
                                      << "" << true << "HEX:";
        // SetFloat always writes four bytes, so 10 gives 41200000, while GetFloat also accepted
        // the two bytes 4120.
        QTest::newRow("SetFloat") << "SetFloat()"
                                  << "10" << true << "HEX:41200000";
        QTest::newRow("SetFloat negative") << "SetFloat()"
                                           << "-1.5" << true << "HEX:BFC00000";
        // Text that is not a number, is empty, or lies beyond float range (1e39 is above about
        // 3.4e38) returns false and leaves the row untouched.
        QTest::newRow("SetFloat not a number") << "SetFloat()"
                                               << "1.2.3" << false << "HEX:FF";
        QTest::newRow("SetFloat empty") << "SetFloat()"
                                        << "" << false << "HEX:FF";
        QTest::newRow("SetFloat too large") << "SetFloat()"
                                            << "1e39" << false << "HEX:FF";
        QTest::newRow("script") << "WordToHex()"
                                << "258" << true << "HEX:0102";
        // A script that cannot turn the text into hex returns false and leaves HexValue at HEX:FF.
        QTest::newRow("script error") << "WordToHex()"
                                      << "abc" << false << "HEX:FF";
        // The error's own text never becomes the value.
        QTest::newRow("result's toString throws") << "({ toString: function () { throw 'A'; } })"
                                                  << "x" << false << "HEX:FF";
        // The script's result 'nan12NaN' becomes 001200: each "nan", in any case, is replaced by
        // 00.
        QTest::newRow("NAN any case") << "'nan12NaN'"
                                      << "x" << true << "HEX:001200";
        // The typed text reaches the script exactly, quotes and backslashes included.
        QTest::newRow("quotes stay text") << "(function(){var s='';for(var i=0;i<ascinput.length;i++)"
                                             "s+=('0'+ascinput.charCodeAt(i).toString(16)).slice(-2);"
                                             "return s.toUpperCase();})()"
                                          << "a\"b\\c\n"
                                          << true << "HEX:6122625C630A";
    }
    void encodeEdit()
    {
        QFETCH(QString, onSet);
        QFETCH(QString, text);
        QFETCH(bool, changed);
        QFETCH(QString, hexValue);
        ParamRig rig;
        ParamRow row = fileRow("0102", "", "");
        row.OnSet = onSet;
        QCOMPARE(EncodeScriptEdit(rig.script, row, text), changed);
        QCOMPARE(row.HexValue, hexValue);
        // On success the shown text becomes the typed text; on failure it stays "prev".
        QCOMPARE(row.DisplayValue, changed ? text : QStringLiteral("prev"));
    }

    // A row that names one function is called directly instead of evaluating its text; the
    // outcome must be what the text gives: value, empty text, thrown error and its text, time
    // limit, and a fall-back to the text where the name is no global function.
    void directCallMatchesTheText_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected"); // "!" + start of the error text
        // Word reads hexinput as hex, so "0A0B" gives 10*256+11 = 2571.
        const QString word = "function Word() { return parseInt(hexinput, 16); }";
        QTest::newRow("number") << word << "Word()"
                                << "2571";
        // Blanks around the name and the parentheses, and a trailing semicolon, still count as a
        // single call.
        QTest::newRow("blanks and a semicolon") << word << "  Word ( ) ;  "
                                                << "2571";
        // Both undefined and null come out as empty text.
        QTest::newRow("undefined is empty") << "function U() {}"
                                            << "U()"
                                            << "";
        QTest::newRow("null is empty") << "function N() { return null; }"
                                       << "N()"
                                       << "";
        // An object result is turned into text through its own toString, giving "o0A0B".
        QTest::newRow("object's own text")
            << "function O() { return { toString: function () { return 'o' + hexinput; } }; }"
            << "O()"
            << "o0A0B";
        QTest::newRow("declared hexinput") << "var hexinput = ''; " + word << "Word()"
                                           << "2571";
        // The engine keeps a script's let and const to that script: either way the value goes
        // to a global of its own, which the function does not see.
        QTest::newRow("lexical hexinput") << "let hexinput = ''; " + word << "Word()"
                                          << "NaN";
        // The direct call runs with the global object as this, so this.g reads the global var g.
        QTest::newRow("this is the global") << "var g = 7; function T() { return this.g; }"
                                            << "T()"
                                            << "7";
        QTest::newRow("thrown Error") << "function E() { throw new Error('boom'); }"
                                      << "E()"
                                      << "!Error: boom";
        QTest::newRow("thrown text") << "function S() { throw 'plain'; }"
                                     << "S()"
                                     << "!plain";
        // Endless recursion ends in the engine's RangeError rather than the time limit.
        QTest::newRow("recursion") << "function R() { return R(); }"
                                   << "R()"
                                   << "!RangeError";
        QTest::newRow("constant hexinput") << "const hexinput = 'x'; " + word << "Word()"
                                           << "NaN";
        QTest::newRow("no such function") << ""
                                          << "Missing()"
                                          << "!ReferenceError";
        QTest::newRow("not a function") << "var NotFn = 3;"
                                        << "NotFn()"
                                        << "!TypeError";
        // Both an endless function and an endless getter on the global object must stop at the
        // time limit.
        QTest::newRow("endless loop") << "function L() { for (;;) {} }"
                                      << "L()"
                                      << "!脚本运行超时";
        QTest::newRow("endless getter")
            << "Object.defineProperty(this, 'G', { get: function () { for (;;) {} } });"
            << "G()"
            << "!脚本运行超时";
        // Assigning to globalThis does not stop either path from reaching Word.
        QTest::newRow("globalThis reassigned") << "globalThis = 5; " + word << "Word()"
                                               << "2571";
        QTest::newRow("throwing toString")
            << "function T() { return { toString: function () { throw new Error('no text'); } }; }"
            << "T()"
            << "!Error: no text";
        // Turning the result into text also runs under the time limit.
        QTest::newRow("endless toString")
            << "function L() { return { toString: function () { for (;;) {} } }; }"
            << "L()"
            << "!脚本运行超时";
    }
    void directCallMatchesTheText()
    {
        QFETCH(QString, script);
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        // Each run gets a fresh ScriptHost, loads the row's script first and then evaluates once,
        // so the direct and text runs share no state. A ScriptError becomes "!" plus its text.
        const auto outcome = [&](auto evaluateOnce) {
            ScriptHost host(300);
            host.evaluate(script);
            try {
                return evaluateOnce(host);
            } catch (const ScriptError &e) {
                return "!" + e.text();
            }
        };
        const QString direct =
            outcome([&](ScriptHost &host) { return EvaluateWithHexInput(host, "0A0B", expression); });
        const QString text = outcome([&](ScriptHost &host) {
            // The hex statement and the expression are joined by a separate void 0 statement and a
            // newline, so the expression stands alone and its value is what evaluate returns.
            return host.evaluate(HexInputStatement("0A0B") + ";void 0;\n" + expression);
        });
        // The direct outcome only has to start with the expected text. On failure, the message
        // shows both outcomes.
        QVERIFY2(direct.left(expected.size()) == expected, qPrintable(direct + " | " + text));
        // The time-limit cases are checked by prefix only.
        if (!expected.startsWith(QStringLiteral("!脚本运行超时"))) // that text names what ran
            QCOMPARE(direct, text);
    }

    void encodeList()
    {
        // "开" appears twice, and the later item's value 02 is the one encoded.
        ParamRow row = fileRow("0102", R"([["开","关","开"],["01","00","02"]])", "");
        QVERIFY(EncodeScriptList(row, "开"));
        QCOMPARE(row.HexValue, "HEX:02");
        QCOMPARE(row.DisplayValue, "开");

        // The third name has no value. The first "a" sets HEX:01 before the list runs out, the
        // call returns false and fills the error text.
        ParamRow shortList = fileRow("0102", R"([["a","b","a"],["01","02"]])", "");
        QString error;
        QVERIFY(!EncodeScriptList(shortList, "a", &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(shortList.HexValue, "HEX:01");

        // A list that cannot be read returns false and leaves both HexValue and the shown text
        // untouched.
        ParamRow broken = fileRow("0102", "[[oops", "");
        QVERIFY(!EncodeScriptList(broken, "a"));
        QCOMPARE(broken.HexValue, "HEX:FF");
        QCOMPARE(broken.DisplayValue, "prev");
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application. The moc include is needed because
// the Q_OBJECT class lives in this .cpp file.
QTEST_GUILESS_MAIN(TestScriptCodec)
#include "test_scriptcodec.moc"
