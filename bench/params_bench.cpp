// Loads a generated definition file of 5,000 parameters and decodes one read reply that
// carries a value for every one of them; prints the times. Targets: load < 0.5 s,
// decode < 0.1 s.
#include "core/gbk.h"
#include "params/definitionfile.h"
#include "params/paramtable.h"
#include "params/reading.h"
#include "protocol/hex.h"
#include "support/exchangerig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int ParamCount = 5000;
constexpr int Runs = 5;

const char *BenchScript = R"JS(
function PrevCmd() { return ""; }
function GetCmd(n) { return n == "CMD_GETPARAM" ? "E000" : "E001"; }
function GetStr() { var s = ""; for (var i = 0; i + 1 < hexinput.length; i += 2) s += String.fromCharCode(parseInt(hexinput.substr(i, 2), 16)); return s; }
function GetFloat() { var v = new DataView(new ArrayBuffer(4)); v.setUint32(0, parseInt((hexinput + "00000000").substr(0, 8), 16)); return v.getFloat32(0).toFixed(3); }
function WordValue() { return parseInt(hexinput, 16).toString(); }
)JS";

enum class Kind { List, Marker, Script };
Kind kindOf(int i) { return Kind(i % 3); }
quint16 idOf(int i) { return quint16(0x1000 + i); }

QString generateFile()
{
    QString text = QStringLiteral("{\n\"Title\": \"bench\",\n\"Params\": {\n");
    for (int i = 0; i < ParamCount; ++i) {
        const QString id = CaptionOf(idOf(i));
        QString fields;
        switch (kindOf(i)) {
        case Kind::List:
            fields = QStringLiteral(R"J("PVALUE":"HEX:01","ONLIST":"[[\"开\",\"关\"],[\"01\",\"00\"]]","ONGET":"","ONSET":"")J");
            break;
        case Kind::Marker:
            fields = i % 2 ? QStringLiteral(R"J("PVALUE":"HEX:41424344","ONLIST":"Length=16","ONGET":"GetStr()","ONSET":"SetStr()")J")
                           : QStringLiteral(R"J("PVALUE":"HEX:41200000","ONLIST":"Length=12","ONGET":"GetFloat()","ONSET":"SetFloat()")J");
            break;
        case Kind::Script:
            fields = QStringLiteral(R"J("PVALUE":"HEX:0102","ONLIST":"Length=5","ONGET":"WordValue()","ONSET":"")J");
            break;
        }
        text += QStringLiteral(R"J("%1":{"CMDID":"%2","PNAME":"参数%1",%3,"PNOTE":"说明"}%4)J")
                    .arg(i).arg(id, fields, i + 1 < ParamCount ? QStringLiteral(",\n") : QStringLiteral("\n"));
    }
    text += QStringLiteral("}\n}\n");
    return text;
}

QByteArray replyData()
{
    QByteArray data;
    for (int i = 0; i < ParamCount; ++i) {
        QByteArray value;
        switch (kindOf(i)) {
        case Kind::List: value = QByteArray(1, '\0'); break;
        case Kind::Marker: value = i % 2 ? QByteArray("WXYZ") : QByteArray::fromHex("40490FDB"); break;
        case Kind::Script: value = QByteArray::fromHex("0A0B"); break;
        }
        data += WordToBytes(quint16(value.size() + 2)) + WordToBytes(idOf(i)) + value;
    }
    return data;
}

double medianMs(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(toGbk(generateFile()));
    }
    const QByteArray data = replyData();

    QList<double> loadTimes, decodeTimes;
    int rows = 0;
    QString checkText;
    for (int run = 0; run < Runs; ++run) {
        ExchangeRig rig;  // the fake link stays silent; nothing is sent while decoding
        AppState &state = rig.state;
        state.MainChannel = 1;
        rig.script.evaluate(QString::fromUtf8(BenchScript));
        ParamTables tables(&state);
        DefinitionStore store;
        DefinitionContext ctx{state, rig.script, tables, store};

        QElapsedTimer timer;
        timer.start();
        const DefinitionLoadResult result = LoadDefinitionFile(ctx, path);
        loadTimes << timer.nsecsElapsed() / 1e6;
        if (!result.ok) {
            std::fprintf(stderr, "load failed: %s\n", qPrintable(result.error));
            return 1;
        }
        rows = tables.main.size();

        state.ActiveChannel = 1;
        timer.restart();
        DecodeRecords(rig.ex, tables, data);
        decodeTimes << timer.nsecsElapsed() / 1e6;
        checkText = tables.main.row(0).DisplayValue + QLatin1Char('|') + tables.main.row(1).DisplayValue
                  + QLatin1Char('|') + tables.main.row(2).DisplayValue + QLatin1Char('|') + tables.main.row(4).DisplayValue;
    }

    std::printf("parameters: %d rows loaded, reply data %lld bytes (checks: %s)\n", rows,
                static_cast<long long>(data.size()), qPrintable(checkText));
    std::printf("load:   median %.1f ms of %d runs (target < 500 ms)\n", medianMs(loadTimes), Runs);
    std::printf("decode: median %.1f ms of %d runs (target < 100 ms)\n", medianMs(decodeTimes), Runs);
    return 0;
}
