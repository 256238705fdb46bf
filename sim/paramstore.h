#pragma once

#include "params/lenientjson.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>

using ParamValues = std::map<quint16, QByteArray>;

// Parameter values of the simulated device: the main table's channel and the extended
// table's channel 0.
struct ParamStore {
    ParamValues main;
    ParamValues extended;
};

// Plausible values for every parameter of the built-in catalogue, in device bytes.
ParamValues BuiltinParamValues();

// The built-in values, overlaid with the PVALUEs of a definition file; its ExParamFile (looked
// up as written, then beside the definition file) fills the extended channel. Returns nothing
// and a reason when a file cannot be read or parsed.
std::optional<ParamStore> LoadParamStore(const QString &definitionPath, QString *error);

// The entries of a parsed definition document: CMDID -> PVALUE bytes.
struct DefinitionValues {
    ParamValues values;
    QString exParamFile;
};
DefinitionValues ParseDefinitionValues(const Json &document);
