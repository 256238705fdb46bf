#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "cli/terminaltext.h"
#include "params/reading.h"

#include <nlohmann/json.hpp>

namespace
{
constexpr const char *NotReadMark = "(not read)";

// The rows with a caption, as JSON; a row the reply did not carry has no value.
nlohmann::ordered_json paramsJson(const ParamTable &table, const QStringList &missing)
{
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const ParamRow &row : table.rows()) {
        if (row.Caption.isEmpty())
            continue;
        nlohmann::ordered_json param{{"id", JsonText(row.Caption)}, {"name", JsonText(row.Name)}};
        if (missing.contains(row.Caption, Qt::CaseInsensitive)) {
            param["hex"] = "";
            param["read"] = false;
        } else {
            param["value"] = JsonText(row.DisplayValue);
            param["hex"] = JsonText(row.HexValue);
        }
        params.push_back(param);
    }
    return params;
}
} // namespace

// Reads the chosen table as the tab's "读取" button does and prints its rows. A row the reply
// did not carry still holds the file's value: it is marked as not read, and the run fails.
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

    s.result.set("params", paramsJson(table, outcome.missing));
    if (!s.options.json) {
        for (const ParamRow &row : table.rows()) {
            if (row.Caption.isEmpty())
                continue;
            if (outcome.missing.contains(row.Caption, Qt::CaseInsensitive))
                s.ui.out(TerminalSafeFields({row.Caption, row.Name, QLatin1String(NotReadMark), QString()}));
            else
                s.ui.out(TerminalSafeFields({row.Caption, row.Name, row.DisplayValue, row.HexValue}));
        }
    }
    if (!outcome.missing.isEmpty())
        return s.end({ExitDevice, OutcomeCode::Incomplete,
                      QStringLiteral("%1 the reply did not carry %2 of the rows asked for: %3")
                          .arg(outcome.text)
                          .arg(outcome.missing.size())
                          .arg(outcome.missing.join(QStringLiteral(", ")))});
    return s.end({ExitOk, OutcomeCode::Ok, outcome.text}, SuccessText::Stderr);
}
