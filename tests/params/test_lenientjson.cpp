/*
 * Checks the lenient JSON reader and the definition writer. ParseLenientJson must read texts with
 * comments, trailing commas and raw control characters to the value a strict parse gives. It must
 * reject bad input with a one-based line and character column, and keep members in input order
 * with the last value of a repeated name. MemberText and MemberInt read single members as text or
 * int with fixed fallbacks, and SerializeDefinition writes GBK text that ParseLenientGbk reads
 * back to the same document.
 */
#include "core/gbk.h"
#include "params/definitionwriter.h"
#include "params/lenientjson.h"

#include <QTest>

class TestLenientJson : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each text must read to the same value as the strict text beside it.
    void accepts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("strict");
        // No raw strings holding \" or an odd number of quotes in this file: moc loses its
        // way in them and silently drops every test of the class.
        QTest::newRow("strict")
            << "{\"a\":[1,-2,3.5,true,false,null],\"b\":{\"c\":\"\\u4e2d\\\"\\\\\\/\\n\"}}"
            << "{\"a\":[1,-2,3.5,true,false,null],\"b\":{\"c\":\"中\\\"\\\\/\\n\"}}";
        QTest::newRow("line comment") << "{\"a\":1 // one\n}"
                                      << R"({"a":1})";
        QTest::newRow("block comment") << "/* head */{\"a\":/* x */1}/* tail */"
                                       << R"({"a":1})";
        QTest::newRow("trailing commas") << "{\"a\":[1,2,],\"b\":{\"c\":1,},}"
                                         << R"({"a":[1,2],"b":{"c":1}})";
        QTest::newRow("raw control characters") << "{\"a\":\"x\ty\r\nz\"}"
                                                << R"({"a":"x\ty\r\nz"})";
        QTest::newRow("surrogate pair") << R"({"a":"\ud83d\ude00"})"
                                        << "{\"a\":\"\U0001F600\"}";
        // A high surrogate not followed by a low one becomes U+FFFD, and the x after it is kept.
        QTest::newRow("lone surrogate") << R"({"a":"\ud800x"})"
                                        << "{\"a\":\"\uFFFDx\"}";
        QTest::newRow("nul escape") << R"({"a":"x\u0000y"})"
                                    << R"({"a":"x\u0000y"})";
        // Integers at the unsigned and signed 64-bit ends keep their exact value; 1e400 lies
        // beyond double range.
        QTest::newRow("big numbers")
            << R"([18446744073709551615,-9223372036854775808,1e400])"
            << R"([18446744073709551615,-9223372036854775808,1.7976931348623157e308])";
        QTest::newRow("member order kept") << R"({"z":1,"a":2})"
                                           << R"({"z":1,"a":2})";
    }
    void accepts()
    {
        QFETCH(QString, text);
        QFETCH(QString, strict);
        const std::optional<Json> got = ParseLenientJson(text);
        QVERIFY(got);
        Json expected = Json::parse(strict.toStdString());
        // 1e400 has no finite double, so its dump cannot match the strict text; it is only checked
        // to be above 1e308.
        if (text.contains("1e400"))
            QVERIFY((*got)[2].get<double>() > 1e308);
        else
            QCOMPARE(got->dump(), expected.dump());
    }

    void rejects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        // Columns count characters from 1: the error falls on the b of the third line, after two
        // spaces of indent.
        QTest::newRow("missing comma") << "{\n  \"a\": 1\n  \"b\": 2\n}" << 3 << 3;
        // The text has 10 characters, so column 11 is just past its end, where a closing quote was
        // needed.
        QTest::newRow("unterminated string") << "{\"a\": \"abc" << 1 << 11;
        // An unterminated comment is reported where the comment starts, not at the end of the
        // text.
        QTest::newRow("unterminated comment") << "{\"a\":1}\n/* x" << 2 << 1;
        QTest::newRow("bad escape") << "{\"a\": \"\\q\"}" << 1 << 9;
        QTest::newRow("bad unicode escape") << R"({"a":"\u12G4"})" << 1 << 9;
        // A sign is no hex digit; the error is at column 5, where the digits begin.
        QTest::newRow("signed unicode escape") << R"(["\u-123"])" << 1 << 5;
        QTest::newRow("short unicode escape") << "[\"\\u12" << 1 << 5;
        QTest::newRow("unquoted member name") << "{a: 1}" << 1 << 2;
        QTest::newRow("missing colon") << R"({"a" 1})" << 1 << 6;
        QTest::newRow("unterminated array") << "[1, 2" << 1 << 6;
        QTest::newRow("unterminated object") << R"({"a": 1)" << 1 << 8;
        // 中 and 文 count one column each, which puts x at column 8.
        QTest::newRow("chinese counts characters") << "{\"中文\": x}" << 1 << 8;
        QTest::newRow("after the value") << "{} {}" << 1 << 4;
        QTest::newRow("empty") << "" << 1 << 1;
        QTest::newRow("lone comma") << "[,]" << 1 << 2;
        // A number may not start with 0 followed by a digit; the error points at the 1, column 3.
        QTest::newRow("leading zero") << "[01]" << 1 << 3;
        // Of 100000 open brackets, the error is reported at column 402, far short of the text's
        // end.
        QTest::newRow("too deep") << QString(100000, u'[') << 1 << 402;
    }
    void rejects()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(int, column);
        JsonError error;
        QVERIFY(!ParseLenientJson(text, &error));
        QCOMPARE(error.line, line);
        QCOMPARE(error.column, column);
        // The error's message text must carry the same line and column as its fields.
        QVERIFY(error.text().contains(QStringLiteral("第%1行，第%2列").arg(line).arg(column)));
    }

    // A repeated name keeps its first place and takes the last value, in small objects and in
    // large ones, whose names are looked up through a hash.
    void repeatedMemberNames_data()
    {
        QTest::addColumn<int>("members");
        QTest::newRow("small object") << 3;
        QTest::newRow("large object") << 40;
    }
    void repeatedMemberNames()
    {
        QFETCH(int, members);
        // For 3 members the text is {"m0":0,"m1":1,"m2":2,"m0":"again","m1":"again","end":0},
        // which must read to 4 members in the order m0, m1, m2, end.
        QString text = "{";
        for (int i = 0; i < members; ++i)
            text += QStringLiteral("\"m%1\":%1,").arg(i);
        text += "\"m0\":\"again\",\"m1\":\"again\",\"end\":0}";
        const std::optional<Json> got = ParseLenientJson(text);
        QVERIFY(got);
        QCOMPARE(got->size(), size_t(members + 1));
        QCOMPARE(got->items().begin().key(), std::string("m0"));
        QCOMPARE(MemberText(*got, "m0"), "again");
        QCOMPARE(MemberText(*got, "m1"), "again");
        QCOMPARE(MemberInt(*got, "m2"), 2);
        // object_t holds members as a sequence, so back() is the last member in input order.
        QCOMPARE(got->get_ref<const Json::object_t &>().back().first, std::string("end"));
    }

    void membersReadAsText()
    {
        const Json doc =
            *ParseLenientJson(QStringLiteral(R"({"s":"开","n":2,"a":[["开"],["01"]],"o":{"x":null}})"));
        QCOMPARE(MemberText(doc, "s"), "开");
        // Non-string members come back as compact JSON text, with no spaces in arrays or objects.
        QCOMPARE(MemberText(doc, "n"), "2");
        QCOMPARE(MemberText(doc, "a"), R"([["开"],["01"]])");
        QCOMPARE(MemberText(doc, "o"), R"({"x":null})");
        QCOMPARE(MemberText(doc, "missing"), "");
        // A value that is not an object gives an empty text, as a missing name does.
        QCOMPARE(MemberText(Json("text"), "s"), "");
        QCOMPARE(MemberInt(doc, "n"), 2);
        QCOMPARE(MemberInt(doc, "s"), 0);
        QCOMPARE(MemberInt(doc, "missing"), 0);

        // Numbers truncate toward zero; texts are decimal digits; out of range is 0, never wrapped.
        const Json numbers = *ParseLenientJson(QStringLiteral(
            R"({"f":2.9,"g":-2.9,"min":-2147483648,"big":4294967297,"huge":1e30,"t":" 12 ","x":"12a","b":true})"));
        QCOMPARE(MemberInt(numbers, "f"), 2);
        QCOMPARE(MemberInt(numbers, "g"), -2);
        QCOMPARE(MemberInt(numbers, "min"), int(-2147483648LL));
        // 4294967297 is beyond int, so it gives 0 rather than the wrapped 1.
        QCOMPARE(MemberInt(numbers, "big"), 0);
        QCOMPARE(MemberInt(numbers, "huge"), 0);
        // Spaces around the digits are allowed; a trailing letter makes the whole text 0.
        QCOMPARE(MemberInt(numbers, "t"), 12);
        QCOMPARE(MemberInt(numbers, "x"), 0);
        QCOMPARE(MemberInt(numbers, "b"), 0);
    }

    void serializerEscapesOnlyWhatItMust()
    {
        Json doc = Json::object();
        doc["Title"] = "GPRS/CDMA \"x\" \\ 中\t\r\n";
        // The explicit length keeps the NUL inside the string.
        doc["Zero"] = std::string("a\0b", 3);
        doc["Number"] = 2;
        doc["Empty"] = Json::object();
        doc["List"] = Json::array({1, "x"});
        doc["Nested"] = Json::object({{"k", Json::array()}});
        const QByteArray bytes = SerializeDefinition(doc).value();
        const QString text = fromGbk(bytes);
        QCOMPARE(text, QStringLiteral("{\r\n"
                                      "  \"Title\": \"GPRS\\/CDMA \\\"x\\\" \\\\ 中\t\r\n\",\r\n"
                                      "  \"Zero\": \"a\\u0000b\",\r\n"
                                      "  \"Number\": 2,\r\n"
                                      "  \"Empty\": {},\r\n"
                                      "  \"List\": [\r\n"
                                      "    1,\r\n"
                                      "    \"x\"\r\n"
                                      "  ],\r\n"
                                      "  \"Nested\": {\r\n"
                                      "    \"k\": []\r\n"
                                      "  }\r\n"
                                      "}\r\n"));
        QVERIFY(bytes.contains(toGbk("中")));
        // What we write, we read back unchanged.
        const std::optional<Json> back = ParseLenientGbk(bytes);
        QVERIFY(back);
        QCOMPARE(back->dump(), doc.dump());
    }
};

QTEST_GUILESS_MAIN(TestLenientJson)
#include "test_lenientjson.moc"
