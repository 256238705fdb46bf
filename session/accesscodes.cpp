/*
 * Maps the hidden access field's codes to access levels, and applies an accepted level by turning
 * on advanced mode, building the catalogue into the main table, then storing the level.
 */
#include "session/accesscodes.h"

#include "core/appstate.h"
#include "params/catalogue.h"

int AccessLevelForCode(const QString &code)
{
    if (code == QLatin1String("plorivexmu"))
        return AccessLevel::Advanced;
    if (code == QLatin1String("brond"))
        return AccessLevel::Trace;
    return AccessLevel::Locked;
}

void UnlockAccess(AppState &state, ParamTable &mainTable, int level)
{
    state.AdvancedMode = true;
    BuildCatalogue(mainTable, state);
    state.AccessLevel = level;
}
