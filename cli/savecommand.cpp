#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/exitcodes.h"

#include <QFileInfo>
#include <nlohmann/json.hpp>

namespace
{
int finishSave(CliSession &s, int rc, const QString &text, const QString &file)
{
    if (s.options.json) {
        const nlohmann::ordered_json object{
            {"ok", rc == ExitOk}, {"result", text.toStdString()}, {"file", file.toStdString()}};
        s.ui.out(QString::fromStdString(object.dump()));
    }
    if (rc != ExitOk || !s.options.json)
        s.ui.err(text);
    return rc;
}
} // namespace

int CheckSaveTarget(CliSession &s)
{
    // The loaded file stays the input it was: a save never replaces it.
    const QFileInfo target(s.options.args.first()), defs(s.options.defs);
    const bool same = target.exists() ? target.canonicalFilePath() == defs.canonicalFilePath()
                                      : target.absoluteFilePath() == defs.absoluteFilePath();
    if (!same)
        return ExitOk;
    s.ui.err(QStringLiteral("save: %1 is the --defs file; save to another file").arg(s.options.args.first()));
    return ExitUsage;
}

// Reads the main table as its "读取" button does, then saves the definition file with the
// values read, as "保存参数文件" does, to OUT.
int RunSave(CliSession &s)
{
    const QString out = s.options.args.first();
    const ReadOutcome read = s.core.ReadMainTable();
    if (!read.ok()) {
        const QString text =
            read.text.isEmpty() ? QStringLiteral("the main table could not be read") : read.text;
        return finishSave(s, ExitDevice, text, out);
    }
    const SaveOutcome saved = s.core.SaveDefinitionFile([&out] { return out; });
    if (!saved.saved())
        return finishSave(s, ExitUsage, SaveFailureMessage(saved), out);
    return finishSave(s, ExitOk, QStringLiteral("saved %1").arg(saved.path), out);
}
