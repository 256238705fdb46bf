#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "cli/terminaltext.h"
#include "params/reading.h"

#include <nlohmann/json.hpp>

namespace
{
// The rows with a caption, as JSON.
nlohmann::ordered_json paramsJson(const ParamTable &table)
{
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const ParamRow &row : table.rows()) {
        if (row.Caption.isEmpty())
            continue;
        params.push_back({{"id", JsonText(row.Caption)},
                          {"name", JsonText(row.Name)},
                          {"value", JsonText(row.DisplayValue)},
                          {"hex", JsonText(row.HexValue)}});
    }
    return params;
}
} // namespace

// Reads the chosen table as the tab's "读取" button does and prints its rows.
int RunRead(CliSession &s)
{
    const bool extended = s.options.table == CliOptions::Table::Extended;
    const ReadOutcome outcome = extended ? s.core.ReadExtendedTable() : s.core.ReadMainTable();
    const ParamTable &table = s.core.table(extended ? TableKind::Extended : TableKind::Main);

    if (!outcome.ok()) {
        s.result.set("params", nlohmann::ordered_json::array());
        if (outcome.text.isEmpty())
            return s.end({ExitUsage, OutcomeCode::Usage,
                          QStringLiteral("no parameter table is current on this channel")});
        return s.end({ExitDevice, FrameResultCode(outcome.code), outcome.text});
    }

    s.result.set("params", paramsJson(table));
    if (!s.options.json) {
        for (const ParamRow &row : table.rows()) {
            if (!row.Caption.isEmpty())
                s.ui.out(TerminalSafeFields({row.Caption, row.Name, row.DisplayValue, row.HexValue}));
        }
    }
    return s.end({ExitOk, OutcomeCode::Ok, outcome.text}, SuccessText::Stderr);
}
