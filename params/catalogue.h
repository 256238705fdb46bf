#pragma once

#include <QString>
#include <QtGlobal>
#include <span>

class ParamTable;
struct AppState;

// One typed parameter of the built-in catalogue.
struct CatalogueEntry {
    quint16 id;
    const char *name;        // UTF-8
    const char *description; // UTF-8
    bool advanced;           // the starred rows, shown only in advanced mode
};

// The 48 entries in table order: 24 ordinary ones, then 24 advanced ones.
std::span<const CatalogueEntry> Catalogue();

// Replaces every row of the main table with the catalogue (the advanced rows only when
// AdvancedMode is set). The id list, the pending list and the other table stay as they are.
void BuildCatalogue(ParamTable &mainTable, const AppState &state);

// Appends one built-in row: caption from the id, empty value, no script codec.
void AddCatalogueRow(ParamTable &table, quint16 id, const QString &name, const QString &description);
