#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "cli/outputtargets.h"

int CheckSaveTarget(CliSession &s)
{
    // The loaded files stay the inputs they were: a save never replaces one.
    const QString out = s.options.args.first();
    if (const QString clash = OutputClash(out, s); !clash.isEmpty())
        return s.end({ExitUsage, OutcomeCode::Usage, QStringLiteral("save: ") + clash});
    return ExitOk;
}

// Reads the main table as its "读取" button does, then saves the definition file with the
// values read, as "保存参数文件" does, to OUT.
int RunSave(CliSession &s)
{
    const QString out = s.options.args.first();
    s.result.set("file", JsonText(out));
    const ReadOutcome read = s.core.ReadMainTable();
    if (!read.ok()) {
        const QString text =
            read.text.isEmpty() ? QStringLiteral("the main table could not be read") : read.text;
        return s.end({ExitDevice, FrameResultCode(read.code), text});
    }
    const SaveOutcome saved = s.core.SaveDefinitionFile([&out] { return out; });
    // Failed: the unit was read, only its backup could not be written. Otherwise the loaded
    // file has nothing to save values into.
    if (saved.status == SaveOutcome::Status::Failed)
        return s.end({ExitOutput, OutcomeCode::OutputFailed, SaveFailureMessage(saved)});
    if (!saved.saved())
        return s.end({ExitUsage, OutcomeCode::File, SaveFailureMessage(saved)});
    return s.end({ExitOk, OutcomeCode::Ok, QStringLiteral("saved %1").arg(saved.path)}, SuccessText::Stderr);
}
