// A definition file's bytes through the lenient JSON reader and the loaders of the main and
// the extended file, and an ONLIST's text through the list reader. Nothing crashes or hangs,
// and the save format reads back to the same document.
#include "core/appstate.h"
#include "core/gbk.h"
#include "fuzzsupport.h"
#include "params/definitionfile.h"
#include "params/definitionwriter.h"
#include "params/paramtable.h"
#include "params/scriptcodec.h"
#include "script/scripthost.h"

#include <QFile>
#include <QTemporaryDir>

namespace
{

struct Workspace {
    QTemporaryDir dir;
    ScriptHost script{200};
    Workspace()
    {
        script.evaluate(
            QStringLiteral("function GetStr() { return hexinput; } function GetFloat() { return 1; }"));
    }
};

Workspace &Work()
{
    EnsureApplication();
    static Workspace *work = new Workspace;
    return *work;
}

// Only ASCII texts and no fractional numbers: such a document must save and read back unchanged.
bool SavesExactly(const Json &value)
{
    const auto ascii = [](const std::string &text) {
        for (const char c : text)
            if (static_cast<unsigned char>(c) >= 0x80)
                return false;
        return true;
    };
    switch (value.type()) {
    case Json::value_t::number_float:
        return false;
    case Json::value_t::string:
        return ascii(value.get_ref<const std::string &>());
    case Json::value_t::object:
        for (auto member = value.begin(); member != value.end(); ++member)
            if (!ascii(member.key()) || !SavesExactly(*member))
                return false;
        return true;
    case Json::value_t::array:
        for (const Json &element : value)
            if (!SavesExactly(element))
                return false;
        return true;
    default:
        return true;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 200000)
        return 0;
    Workspace &work = Work();
    const QByteArray bytes = FuzzBytes(data, size);

    // The reader alone, on the text as a file gives it, and the save format back.
    if (const std::optional<Json> document = ParseLenientGbk(bytes)) {
        if (document->is_object()) {
            // A save is refused only where a kept byte would join what follows it; what is
            // saved reads back.
            if (const std::optional<QByteArray> saved = SerializeDefinition(*document)) {
                const std::optional<Json> again = ParseLenientGbk(*saved);
                FUZZ_CHECK(again.has_value());
                if (SavesExactly(*document))
                    FUZZ_CHECK(*again == *document);
                // Saving what was reloaded writes the same bytes: no kept byte joined a neighbour.
                FUZZ_CHECK(again && SerializeDefinition(*again) == saved);
            }
        }
        // An extended file named in the main file is read from the working directory or
        // beside the main file: a name with a folder could reach any file, a device too.
        if (document->is_object()) {
            const QString exParamFile = MemberText(*document, "ExParamFile");
            if (exParamFile.contains(QLatin1Char('/')) || exParamFile.contains(QLatin1Char('\0')))
                return 0;
        }
    }

    const QString path = work.dir.filePath(QStringLiteral("main.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(bytes);
    }
    QFile::copy(path, work.dir.filePath(QStringLiteral("ext.txt")));

    AppState state;
    ParamTables tables(&state);
    DefinitionStore store;
    DefinitionContext ctx{state, work.script, tables, store};
    const DefinitionLoadResult result = LoadDefinitionFile(ctx, path);
    FUZZ_CHECK(result.ok || !result.error.isEmpty());
    FUZZ_CHECK(result.mainRows == tables.main.size());
    FUZZ_CHECK(tables.main.idList().size() <= 2 * tables.main.size());

    int rows = 0;
    LoadExtendedFile(ctx, work.dir.filePath(QStringLiteral("ext.txt")), &rows);
    QFile::remove(work.dir.filePath(QStringLiteral("ext.txt")));

    // The same text as an ONLIST.
    try {
        const OnListTable list = ReadOnList(fromGbk(bytes));
        const int first = FirstListMatch(list, QStringLiteral("HEX:01"));
        const int last = LastListMatch(list, QStringLiteral("HEX:01"));
        FUZZ_CHECK(first <= last && last < list.names.size());
    } catch (const OnListError &) {
    }
    return 0;
}
