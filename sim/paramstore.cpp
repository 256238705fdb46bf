/*
 * Builds the parameter values the simulated device starts with. BuiltinParamValues supplies a
 * fixed table already in device bytes. LoadParamStore reads a definition file through the tool's
 * own document reader and lays its values over that table for the main channel. When the file
 * names an ExParamFile, that second file is read into the extended channel with no built-in values
 * under it. A read or parse failure of either file yields nothing, together with the reason.
 */
#include "sim/paramstore.h"

#include "params/definitionfile.h"
#include "params/lenientjson.h"
#include "params/paramtable.h"
#include "protocol/hex.h"

#include <QDir>
#include <QFileInfo>

// Encodings used by the table below: a two-byte word through WordToBytes, or a single byte.
static QByteArray word(quint16 value)
{
    return WordToBytes(value);
}
static QByteArray byte(quint8 value)
{
    return QByteArray(1, char(value));
}

// The result is a std::map keyed by parameter id, so the order of this list does not matter.
ParamValues BuiltinParamValues()
{
    return {
        {0x0030, "12345678"},
        {0x0031, "123456"},
        {0x0041, "192.168.1.100"},
        {0x0045, "57600"},
        {0x0046, "8N1"},
        {0x0047, byte(0)},
        {0x0040, byte(0x08)},
        {0x0035, QByteArray::fromHex("CA608056")},
        {0x0036, QByteArray::fromHex("08080808")},
        {0x0042, "5001"},
        {0x0044, word(240)},
        {0x004C, QByteArray::fromHex("0244545531")},
        {0x0049, byte(1)},
        {0x004A, QByteArray::fromHex("01FE")},
        {0x004B, QByteArray::fromHex("01FD")},
        {0x004D, byte(0)},
        {0x004E, byte(0)},
        {0x004F, byte(0)},
        {0x0048, word(5)},
        {0x0032, "CMNET"},
        {0x0033, "WAP"},
        {0x0034, "WAP"},
        {0x0038, "13800000000"},
        {0x003D, "13900000000"},
        {0x0050, word(60)},
        {0x0051, byte(3)},
        {0x0001, byte(5)},
        {0x0052, word(6)},
        {0x0005, word(60)},
        {0x0053, byte(3)},
        {0x0002, word(60)},
        {0x0054, word(0)},
        {0x0055, byte(3)},
        {0x0056, word(10)},
        {0x0057, byte(3)},
        {0x0058, word(10)},
        {0x0059, word(10)},
        {0x005A, byte(3)},
        {0x005B, byte(4)},
        {0x005C, word(5)},
        {0x0003, word(5)},
        {0x0008, word(0)},
        {0x005D, byte(3)},
        {0x005E, word(10)},
        {0x005F, byte(3)},
        {0x0004, word(5)},
        {0x0007, "115200"},
        {0x0006, byte(0)},
    };
}

DefinitionValues ParseDefinitionValues(const Json &doc)
{
    DefinitionValues result;
    // Trimmed, so an ExParamFile of only spaces counts as none and no extended file is read.
    result.exParamFile = MemberText(doc, "ExParamFile").trimmed();
    const Json *params = Member(doc, "Params");
    // Without a structured Params member the values stay empty, but ExParamFile is still returned.
    if (!params || !params->is_structured())
        return result;
    for (const Json &entry : *params) {
        const FileEntry fields = ReadFileEntry(entry);
        // The tool refuses a row whose CMDID is no ParamId or whose PVALUE is no hex, and
        // writes and reads nothing of it: the device holds no such parameter either.
        const std::optional<quint16> paramId = ReadParamId(fields.CMDID);
        // The first four characters of PVALUE are skipped before its hex pairs are read.
        const std::optional<QByteArray> value = ReadHexPairs(QStringView(fields.PVALUE).mid(4));
        if (!paramId || *paramId == 0 || !value)
            continue; // group rows, the id 0000 and refused rows
        // A later row with the same id replaces an earlier one.
        result.values[*paramId] = *value;
    }
    return result;
}

// The tool's own reader, so the simulator takes exactly the files the tool takes.
static std::optional<DefinitionValues> readDefinition(const QString &path, QString *error)
{
    const std::optional<Json> document = ReadDefinitionDocument(path, error);
    if (!document)
        return std::nullopt;
    return ParseDefinitionValues(*document);
}

std::optional<ParamStore> LoadParamStore(const QString &definitionPath, QString *error)
{
    QString reason;
    const auto main = readDefinition(definitionPath, &reason);
    if (!main) {
        if (error)
            *error = reason;
        return std::nullopt;
    }
    ParamStore store;
    // File values replace built-in ones id by id: ids the file lacks keep their built-in value,
    // and ids only in the file are added.
    store.main = BuiltinParamValues();
    for (const auto &[id, value] : main->values)
        store.main[id] = value;
    if (main->exParamFile.isEmpty())
        return store;

    const auto extended = readDefinition(ResolveExtendedPath(main->exParamFile, definitionPath), &reason);
    if (!extended) {
        if (error)
            *error = reason;
        return std::nullopt;
    }
    // The extended channel holds only the second file's values. A failure there discards the main
    // file's values as well.
    store.extended = extended->values;
    return store;
}
