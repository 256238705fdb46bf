#include "session/accesscodes.h"

#include "core/appstate.h"
#include "params/catalogue.h"

int AccessLevelForCode(const QString &code)
{
    if (code == QLatin1String("plorivexmu"))
        return 2;
    if (code == QLatin1String("brond"))
        return 1;
    return 0;
}

void UnlockAccess(AppState &state, ParamTable &mainTable, int level)
{
    state.AdvancedMode = true;
    BuildCatalogue(mainTable, state);
    state.AccessLevel = level;
}
