#pragma once

#include "params/paramtable.h"
#include "toolrig.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

// Values the simulated device holds, all different from the PVALUEs of the example definition
// files, so a read that reaches the rows is seen in them.
struct SimValue {
    TableKind kind;
    quint16 id;
    const char *hex;     // the value bytes on the device
    const char *display; // what the row shows once read (UTF-8)
};

inline const QList<SimValue> &SimValues()
{
    static const QList<SimValue> values{
        {TableKind::Main, 0x0030, "4142434445464748", "ABCDEFGH"}, // GetStr()
        {TableKind::Main, 0x0041, "31302E302E302E31", "10.0.0.1"}, // GetStr()
        {TableKind::Main, 0x0042, "1388", "5000"},                 // WordValue()
        {TableKind::Main, 0x0040, "04", "UDP Master"},             // list
        {TableKind::Main, 0x0035, "C0A80101", "192.168.1.1"},      // IpText()
        {TableKind::Main, 0x0045, "0001C200", "115200"},           // list
        {TableKind::Main, 0x0047, "01", "开"},                     // list, GBK label
        {TableKind::Main, 0x0102, "40200000", "2.500"},            // GetFloat()
        {TableKind::Main, 0x0044, "0078", "120"},                  // WordValue()
        {TableKind::Main, 0x0091, "313233343536", "123456"},       // GetStr(), the protected row
        {TableKind::Extended, 0x0201, "00", "RS232"},              // list
        {TableKind::Extended, 0x0202, "10", "16"},                 // WordValue()
        {TableKind::Extended, 0x0203, "001E", "30"},               // WordValue()
        {TableKind::Extended, 0x0204, "50554D50", "PUMP"},         // GetStr()
    };
    return values;
}

// Writes the device's definition files (dtusim --defs) into dir; returns the main one's path.
inline QString writeSimValues(const QString &dir)
{
    auto write = [&dir](const QString &name, TableKind kind, const QString &head) {
        QString text = QStringLiteral("{") + head + QStringLiteral("\"Params\": {");
        int n = 0;
        for (const SimValue &value : SimValues()) {
            if (value.kind != kind)
                continue;
            text += QStringLiteral("%1\"%2\": {\"CMDID\": \"%3\", \"PVALUE\": \"HEX:%4\"}")
                        .arg(n ? QStringLiteral(", ") : QString())
                        .arg(n)
                        .arg(CaptionOf(value.id), QLatin1String(value.hex));
            ++n;
        }
        text += QStringLiteral("}}");
        QFile file(QDir(dir).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            return QString();
        return file.fileName();
    };
    write(QStringLiteral("simext.txt"), TableKind::Extended, QString());
    return write(QStringLiteral("simmain.txt"), TableKind::Main,
                 QStringLiteral("\"ExParamFile\": \"simext.txt\", "));
}

// dtusim's arguments for a device that speaks the example script and holds SimValues(), with
// its value files written into its working directory.
inline QStringList simDeviceArguments(const QString &workDir, const QStringList &links)
{
    return links + QStringList{QStringLiteral("--script"), exampleScriptPath(), QStringLiteral("--defs"),
                               writeSimValues(workDir)};
}

// Every row of the kind shows the device's value.
inline bool showsDeviceValues(ToolRig &tool, TableKind kind, QString *mismatch)
{
    for (const SimValue &value : SimValues()) {
        if (value.kind != kind)
            continue;
        const ParamRow *row = tool.row(kind, value.id);
        const QString hex = QStringLiteral("HEX:") + QLatin1String(value.hex);
        if (!row || row->DisplayValue != QString::fromUtf8(value.display) || row->HexValue != hex) {
            *mismatch = QStringLiteral("%1: %2 / %3, expected %4 / %5")
                            .arg(CaptionOf(value.id), row ? row->DisplayValue : QStringLiteral("<no row>"),
                                 row ? row->HexValue : QString(), QString::fromUtf8(value.display), hex);
            return false;
        }
    }
    return true;
}
