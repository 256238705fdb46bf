// Loads a generated definition file of 5,000 parameters (or of each count given on the
// command line) and decodes one read reply that carries a value for every one of them;
// prints the times. "--write DIR COUNT" only writes the file and its script.js into DIR.
// Targets for 5,000: load < 100 ms, decode < 30 ms; loading grows linearly.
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
#include <ctime>
#include <optional>

namespace
{

// Used when no command-line argument gives a count of at least 5.
constexpr int DefaultCount = 5000;
// Each count is loaded and decoded this many times; the middle time of the sorted runs is
// reported.
constexpr int Runs = 5;

// GetCmd answers E000 for CMD_GETPARAM and E001 otherwise. The three functions named in ONGET read
// the global hexinput as hex digit pairs.
const char *BenchScript = R"JS(
function PrevCmd() { return ""; }
function GetCmd(n) { return n == "CMD_GETPARAM" ? "E000" : "E001"; }
function GetStr() { var s = ""; for (var i = 0; i + 1 < hexinput.length; i += 2) s += String.fromCharCode(parseInt(hexinput.substr(i, 2), 16)); return s; }
function GetFloat() { var v = new DataView(new ArrayBuffer(4)); v.setUint32(0, parseInt((hexinput + "00000000").substr(0, 8), 16)); return v.getFloat32(0).toFixed(3); }
function WordValue() { return parseInt(hexinput, 16).toString(); }
)JS";

enum class Kind { List, Marker, Script };
// Rows cycle through the kinds by index: rows 0, 3 and 6 are List, rows 1 and 4 Marker, rows 2 and
// 5 Script.
Kind kindOf(int i)
{
    return Kind(i % 3);
}
// Ids are consecutive, so row 5 gets 0x1005 both in the definition file and in its reply record.
quint16 idOf(int i)
{
    return quint16(0x1000 + i);
}

QString generateFile(int count)
{
    QString text = QStringLiteral("{\n\"Title\": \"bench\",\n\"Params\": {\n");
    for (int i = 0; i < count; ++i) {
        const QString id = CaptionOf(idOf(i));
        QString fields;
        switch (kindOf(i)) {
        case Kind::List:
            fields = QStringLiteral(
                R"J("PVALUE":"HEX:01","ONLIST":"[[\"开\",\"关\"],[\"01\",\"00\"]]","ONGET":"","ONSET":"")J");
            break;
        case Kind::Marker:
            // Odd Marker rows use the string functions and even ones the float functions, so row 1
            // reads a string and row 4 a float.
            fields =
                i % 2
                    ? QStringLiteral(
                          R"J("PVALUE":"HEX:41424344","ONLIST":"Length=16","ONGET":"GetStr()","ONSET":"SetStr()")J")
                    : QStringLiteral(
                          R"J("PVALUE":"HEX:41200000","ONLIST":"Length=12","ONGET":"GetFloat()","ONSET":"SetFloat()")J");
            break;
        case Kind::Script:
            fields = QStringLiteral(
                R"J("PVALUE":"HEX:0102","ONLIST":"Length=5","ONGET":"WordValue()","ONSET":"")J");
            break;
        }
        // The first arg fills both %1 places, the key and the name; the second fills %2, %3 and
        // %4. The last row gets no trailing comma, so the Params object stays well formed.
        text += QStringLiteral(R"J("%1":{"CMDID":"%2","PNAME":"参数%1",%3,"PNOTE":"说明"}%4)J")
                    .arg(i)
                    .arg(id, fields, i + 1 < count ? QStringLiteral(",\n") : QStringLiteral("\n"));
    }
    text += QStringLiteral("}\n}\n");
    return text;
}

QByteArray replyData(int count)
{
    QByteArray data;
    for (int i = 0; i < count; ++i) {
        QByteArray value;
        switch (kindOf(i)) {
        case Kind::List:
            value = QByteArray(1, '\0');
            break;
        case Kind::Marker:
            value = i % 2 ? QByteArray("WXYZ") : QByteArray::fromHex("40490FDB");
            break;
        case Kind::Script:
            value = QByteArray::fromHex("0A0B");
            break;
        }
        // A record is a length word counting the id word plus the value, then the id, then the
        // value. A List row gives 5 bytes, a string Marker 8 and a Script row 6, so a count of 3
        // gives 19 bytes.
        data += WordToBytes(quint16(value.size() + 2)) + WordToBytes(idOf(i)) + value;
    }
    return data;
}

// CPU time of the whole process (the script engine may use helper threads) in ms.
double cpuMs()
{
    timespec t{};
    // This clock sums the CPU time of all the process's threads, so the script engine's helper
    // threads are counted too.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double medianMs(QList<double> times)
{
    // The list is taken by value and sorted; with 5 runs index 2 is the middle, and with an even
    // count the upper middle is taken.
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

struct Figures {
    int rows = 0;
    qsizetype replyBytes = 0;
    double loadMs = 0; // wall-clock medians
    double decodeMs = 0;
    double loadCpuMs = 0; // process CPU time medians: steadier on a shared machine
    double decodeCpuMs = 0;
    QString checkText;
};

std::optional<Figures> measure(int count)
{
    // The directory and the file are removed when measure returns, after all runs.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return std::nullopt;
        file.write(toGbk(generateFile(count)));
    }
    const QByteArray data = replyData(count);

    Figures figures;
    figures.replyBytes = data.size();
    QList<double> loadTimes, decodeTimes, loadCpu, decodeCpu;
    for (int run = 0; run < Runs; ++run) {
        // Each run builds a fresh rig, state, tables and store, so every load starts from nothing.
        ExchangeRig rig; // the fake link stays silent; nothing is sent while decoding
        AppState &state = rig.state;
        state.MainChannel = 1;
        rig.script.evaluate(QString::fromUtf8(BenchScript));
        ParamTables tables(&state);
        DefinitionStore store;
        DefinitionContext ctx{state, rig.script, tables, store};

        QElapsedTimer timer;
        timer.start();
        double cpuStart = cpuMs();
        const DefinitionLoadResult result = LoadDefinitionFile(ctx, path);
        loadTimes << timer.nsecsElapsed() / 1e6;
        loadCpu << cpuMs() - cpuStart;
        if (!result.ok) {
            std::fprintf(stderr, "load failed: %s\n", qPrintable(result.error));
            return std::nullopt;
        }
        // The loaded row count is printed, so a load that kept fewer rows than generated shows up.
        figures.rows = tables.main.size();

        state.ActiveChannel = 1;
        timer.restart();
        cpuStart = cpuMs();
        DecodeRecords(rig.ex, tables, data);
        decodeTimes << timer.nsecsElapsed() / 1e6;
        decodeCpu << cpuMs() - cpuStart;
        // Rows 0, 1, 2 and 4 are a List, a string Marker, a Script row and a float Marker, one of
        // each kind and variant. Reading row 4 needs at least 5 rows.
        figures.checkText = tables.main.row(0).DisplayValue + QLatin1Char('|') +
                            tables.main.row(1).DisplayValue + QLatin1Char('|') +
                            tables.main.row(2).DisplayValue + QLatin1Char('|') +
                            tables.main.row(4).DisplayValue;
    }
    figures.loadMs = medianMs(loadTimes);
    figures.decodeMs = medianMs(decodeTimes);
    figures.loadCpuMs = medianMs(loadCpu);
    figures.decodeCpuMs = medianMs(decodeCpu);
    return figures;
}

// Writes the generated definition file (GBK) and the script its rows call into dir, so the
// window can be measured with them loaded.
bool writeFiles(const QString &dir, int count)
{
    QFile definitions(dir + QStringLiteral("/bench.txt"));
    QFile script(dir + QStringLiteral("/script.js"));
    // Short-circuits: false as soon as either file fails to open or either write returns zero or
    // less.
    return definitions.open(QIODevice::WriteOnly) && script.open(QIODevice::WriteOnly) &&
           definitions.write(toGbk(generateFile(count))) > 0 && script.write(BenchScript) > 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Only exactly four arguments select this mode. A COUNT that is not a number becomes 0 through
    // toInt.
    if (argc == 4 && QByteArray(argv[1]) == "--write") { // --write DIR COUNT
        if (writeFiles(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt()))
            return 0;
        std::fprintf(stderr, "cannot write the files into %s\n", argv[2]);
        return 1;
    }
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        if (const int count = QByteArray(argv[i]).toInt(); count >= 5)
            counts << count;
    if (counts.isEmpty())
        counts << DefaultCount;

    std::optional<Figures> first;
    for (const int count : counts) {
        const std::optional<Figures> figures = measure(count);
        if (!figures)
            return 1;
        // The first count measured is the base of the ratios. For example, the arguments 5000
        // 10000 print 1.0x, then about 2.0x when loading grows linearly.
        if (!first)
            first = figures;
        std::printf("parameters: %d rows loaded, reply data %lld bytes (checks: %s)\n", figures->rows,
                    static_cast<long long>(figures->replyBytes), qPrintable(figures->checkText));
        std::printf("load:   median %.1f ms of %d runs, CPU %.1f ms (%.1fx the first count)\n",
                    figures->loadMs, Runs, figures->loadCpuMs, figures->loadCpuMs / first->loadCpuMs);
        std::printf("decode: median %.1f ms of %d runs, CPU %.1f ms (%.1fx the first count)\n",
                    figures->decodeMs, Runs, figures->decodeCpuMs, figures->decodeCpuMs / first->decodeCpuMs);
    }
    return 0;
}
