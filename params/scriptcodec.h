#pragma once

#include "params/paramrow.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

class Exchange;
class ScriptHost;
struct ParamTables;

// An OnList table that cannot be used: not JSON, not two arrays, or fewer hex values than
// names where a name needs one.
class OnListError : public std::runtime_error
{
public:
    explicit OnListError(const QString &text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};

// A list OnList: display names and the hex values (without "HEX:") that belong to them.
struct OnListTable {
    QStringList names;
    QStringList hexValues; // may be shorter than names; walking past its end is an error
};

// Reads an OnList text as a list table. Throws OnListError.
OnListTable ReadOnList(const QString &onList);
// True when an OnList is a list table for decoding and editing (it begins with "[[").
bool IsListOnList(const QString &onList);

// The index of the first name whose "HEX:"+hex value equals hexValue exactly, -1 for none.
// Throws OnListError when the walk needs a hex value that is missing.
int FirstListMatch(const OnListTable &table, const QString &hexValue);
// The same walk visiting every index, so the last match wins (decoding and the editor's list).
int LastListMatch(const OnListTable &table, const QString &hexValue);

// Script statements that hand a value to the script. The value is written as a proper
// JavaScript string literal, so quotes and backslashes in it stay part of the value.
QString JsStringLiteral(const QString &text);
QString HexInputStatement(const QString &hexDigits); // hexinput="0A0B"
QString AscInputStatement(const QString &text);      // ascinput="text";

// Evaluates a row's script expression with hexinput set to the value first, in one
// evaluation (the expression's value is the result; an empty expression gives the empty
// text). hexinput is only handed over where a script expression will read it: rows shown by
// their list or by the GetStr()/GetFloat() markers never run script code on it.
// Throws ScriptError.
QString EvaluateWithHexInput(ScriptHost &script, const QString &hexDigits, const QString &expression);

// The function's name when an expression is nothing but a call of one global function
// without arguments ("GetStr()", " WordValue() ; "), else the empty text.
QString PlainCallName(const QString &expression);

// True when an OnSet hands the edited text to the device as its GBK bytes ("SetStr()").
bool SetsGbkText(const QString &onSet);

// The conversions the program makes itself for the GetStr()/GetFloat() markers.
QString GetStrText(const QByteArray &value);   // the bytes as GBK text
QString GetFloatText(const QByteArray &value); // first 4 bytes as a big-endian float, "%.3f";
                                               // missing low-order bytes count as 0
// The display text of a value by a row's OnGet: the markers converted here, any other
// expression evaluated in the script after hexinput. Throws ScriptError.
QString DecodeOnGet(ScriptHost &script, const QString &onGet, const QByteArray &value);

// Puts a value read from the device into the row of the current table that has the
// ParamId's caption. A row that is not found stays untouched. Built-in rows pause 10 ms
// (through the waiter) before the typed decode. A broken list OnList throws OnListError, so
// the caller can end the walk; an OnGet that fails leaves the shown value as it was.
void DecodeParam(Exchange &ex, ParamTables &tables, quint16 id, const QByteArray &value);

// The list rule: for every index whose name equals the chosen text, HexValue becomes that
// index's hex value and DisplayValue the text (the last match wins). Returns false with the
// reason when the OnList cannot be used; matches found before the problem stay applied.
bool EncodeScriptList(ParamRow &row, const QString &chosen, QString *error = nullptr);

// The edit-box rule: "SetStr()" and "SetFloat()" are converted here, any other OnSet is
// evaluated after the ascinput statement; "NAN" (any case) in the digits becomes "00".
// Sets HexValue and DisplayValue and returns true; on any failure (a "SetStr()" text holding
// a character GBK lacks included) leaves the row unchanged and returns false.
bool EncodeScriptEdit(ScriptHost &script, ParamRow &row, const QString &text);
