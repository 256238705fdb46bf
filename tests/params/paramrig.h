#pragma once

#include "core/gbk.h"
#include "params/definitionfile.h"
#include "params/paramtable.h"
#include "protocol/exchange.h"
#include "support/exchangerig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A script with the commands the tests use and the helpers the definition files call.
inline const char *TestScript = R"JS(
function PrevCmd() { return prefix; }
var prefix = "";
function GetCmd(name) {
  var words = { CMD_GETPARAM: "E000", CMD_REPLYCONFIG: "E001" };
  return words[name];
}
function GetStr() {
  var s = "";
  for (var i = 0; i + 1 < hexinput.length; i += 2)
    s += String.fromCharCode(parseInt(hexinput.substr(i, 2), 16));
  return s;
}
function GetFloat() {
  var v = new DataView(new ArrayBuffer(4));
  v.setUint32(0, parseInt((hexinput + "00000000").substr(0, 8), 16));
  return v.getFloat32(0).toFixed(3);
}
function HexToWord() { return parseInt(hexinput, 16); }
function WordToHex() {
  var n = parseInt(ascinput, 10);
  if (isNaN(n)) throw new Error("not a number: " + ascinput);
  return ("0000" + n.toString(16).toUpperCase()).slice(-4);
}
)JS";

// Everything a parameter operation needs, on the fake link and the virtual clock.
struct ParamRig : ExchangeRig {
    ParamTables tables{&state};
    DefinitionStore store;
    DefinitionContext ctx{state, script, tables, store};

    ParamRig() { script.evaluate(QString::fromUtf8(TestScript)); }

    // The main table current, on channel 1.
    void mainCurrent()
    {
        state.MainChannel = 1;
        state.ActiveChannel = 1;
    }
};

// Writes a GBK file into the directory and returns its path.
inline QString writeGbk(const QTemporaryDir &dir, const QString &name, const QString &text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(toGbk(text));
    return path;
}

inline ParamRow fileRow(const QString &caption, const QString &onList, const QString &onGet,
                        const QString &display = QStringLiteral("prev"))
{
    ParamRow row;
    row.Caption = caption;
    row.Name = QStringLiteral("name ") + caption;
    row.HexValue = QStringLiteral("HEX:FF");
    row.DisplayValue = display;
    row.OnList = onList;
    row.OnGet = onGet;
    return row;
}
