#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "params/reading.h"

#include <nlohmann/json.hpp>

// Reads the chosen table as the tab's "读取" button does and prints its rows.
int RunRead(CliSession &s)
{
    const bool extended = s.options.table == CliOptions::Table::Extended;
    const ReadOutcome outcome = extended ? s.core.ReadExtendedTable() : s.core.ReadMainTable();
    const ParamTable &table = s.core.table(extended ? TableKind::Extended : TableKind::Main);

    if (!outcome.ok()) {
        const QString text = outcome.text.isEmpty()
                                 ? QStringLiteral("no parameter table is current on this channel")
                                 : outcome.text;
        return Finish(s, false, text);
    }

    if (s.options.json) {
        nlohmann::ordered_json params = nlohmann::ordered_json::array();
        for (const ParamRow &row : table.rows()) {
            if (row.Caption.isEmpty())
                continue;
            params.push_back({{"id", row.Caption.toStdString()},
                              {"name", row.Name.toStdString()},
                              {"value", row.DisplayValue.toStdString()},
                              {"hex", row.HexValue.toStdString()}});
        }
        const nlohmann::ordered_json object{{"result", outcome.text.toStdString()}, {"params", params}};
        s.ui.out(QString::fromStdString(object.dump()));
        return ExitOk;
    }
    for (const ParamRow &row : table.rows()) {
        if (!row.Caption.isEmpty())
            s.ui.out(
                QStringList{row.Caption, row.Name, row.DisplayValue, row.HexValue}.join(QLatin1Char('\t')));
    }
    s.ui.err(outcome.text);
    return ExitOk;
}
