// A read reply, raw or wrapped in a sound frame, through the read's checks and DecodeRecords
// into a main table of built-in (typed) rows and file rows of every codec, a broken list
// included. Whatever the reply, the read ends with one of its results and the rows stay.
#include "fuzzsupport.h"
#include "params/catalogue.h"
#include "params/definitionfile.h"
#include "params/paramtable.h"
#include "params/reading.h"
#include "protocol/exchange.h"
#include "protocol/hex.h"
#include "support/fakes.h"

#include <QStringList>

namespace
{

// The script the file rows run in. PrevCmd returns whatever prefix the run sets, and GetCmd maps
// the two command names to their words. HexToWord parses the row's hex as one number, and Thrower
// always throws, so the read must get past a failing ONGET.
const char *DeviceScript = R"JS(
var prefix = "";
function PrevCmd() { return prefix; }
function GetCmd(name) { return { CMD_GETPARAM: "E000", CMD_REPLYCONFIG: "E001" }[name]; }
function HexToWord() { return parseInt(hexinput, 16); }
function Thrower() { throw new Error("broken ONGET " + hexinput.length); }
)JS";

ScriptHost &Script()
{
    EnsureApplication();
    // The host is built once and shared by every run, so the script's prefix outlives a run and is
    // set afresh before each read.
    static ScriptHost *script = [] {
        auto *host = new ScriptHost(200);
        host->evaluate(QString::fromUtf8(DeviceScript));
        return host;
    }();
    return *script;
}

void AddFileRows(ParamTable &table)
{
    const QString onOff = QStringLiteral(R"([["开","关"],["01","00"]])");
    // One row of each sort a definition file allows: a group heading without an ID, a two-entry
    // list, the script getters at fixed lengths, a getter that throws, a list with two labels but
    // one value, and one more row under CMDID 0030.
    const QList<FileEntry> entries{
        {"", "组", "", "", "", "", ""},
        {"0101", "开关", "HEX:", "", onOff, "", ""},
        {"0102", "文字", "HEX:", "", "Length=16", "GetStr()", "SetStr()"},
        {"0103", "小数", "HEX:", "", "Length=8", "GetFloat()", "SetFloat()"},
        {"0104", "字", "HEX:", "", "Length=5", "HexToWord()", ""},
        {"0105", "抛出", "HEX:", "", "", "Thrower()", ""},
        {"0106", "缺值", "HEX:", "", QStringLiteral(R"([["a","b"],["01"]])"), "", ""},
        {"0030", "重名", "HEX:", "", "", "GetStr()", ""},
    };
    for (const FileEntry &entry : entries)
        AddFileRow(Script(), table, entry);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The mode byte is needed, and the upper bound caps each run's size.
    if (size < 1 || size > 70000)
        return 0;
    ScriptHost &script = Script();
    const int mode = data[0] % 4; // 0 raw reply, 1 framed, 2 framed with a prefix, 3 records alone
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    AppState state;
    state.AdvancedMode = true;
    state.MainChannel = 1;
    state.ActiveChannel = 1;
    VirtualClock clock;
    FakeLink link(clock);
    RecordingFrontend ui;
    Exchange ex(state, script, link, clock, ui);
    ParamTables tables(&state);
    BuildCatalogue(tables.main, state);
    AddFileRows(tables.main);
    QStringList captions;
    for (const ParamRow &row : tables.main.rows())
        captions << row.Caption;

    // Mode 2's script prefix "A1B2" matches the two bytes 0xA1 0xB2 framed below, so that reply
    // carries the prefix the read expects.
    script.evaluate(mode == 2 ? QStringLiteral("prefix = \"A1B2\";") : QStringLiteral("prefix = \"\";"));
    const QByteArray prefix = mode == 2 ? QByteArray("\xA1\xB2", 2) : QByteArray();
    // 0xE001 is GetCmd's word for CMD_REPLYCONFIG. At most 65527 data bytes are framed, so with
    // the two-byte prefix the frame stays within the 0xFFFF bound that fuzz_replychecks keeps for
    // FrameBytes.
    const QByteArray reply = mode == 0 ? rest : FrameBytes(prefix, 0xE001, rest.left(0xFFFF - 8));
    // Every request the read writes is answered with the same reply, after 30 on the virtual
    // clock.
    link.onWrite = [&](const QByteArray &) { link.deliverIn(30, reply); };

    if (mode == 3) {
        DecodeRecords(ex, tables, rest);
    } else {
        const ReadOutcome outcome = ReadParamTable(ex, tables, QByteArray::fromHex("00300101"));
        FUZZ_CHECK(outcome.code == ReadResult::Done || outcome.code == ReadResult::NoReply ||
                   outcome.code == ReadResult::BadHeader || outcome.code == ReadResult::BadChecksum ||
                   outcome.code == ReadResult::BadCommand);
        // A sound frame, whatever its data, must end in Done; only mode 0's raw bytes may fail the
        // header, checksum or command checks or go unanswered.
        FUZZ_CHECK(mode == 0 || outcome.code == ReadResult::Done);
    }

    QStringList after;
    for (const ParamRow &row : tables.main.rows())
        after << row.Caption;
    // Decoding only fills values, so whatever the reply, no row is added, dropped or reordered.
    FUZZ_CHECK(after == captions);
    return 0;
}
