#pragma once

#include <QString>

struct AppState;
class ParamTable;

// The hidden access field's codes: the access level a code grants, 0 for any other text.
int AccessLevelForCode(const QString &code);

// What an accepted code unlocks: the whole built-in catalogue in the main table (starred rows
// included) and the access level.
void UnlockAccess(AppState &state, ParamTable &mainTable, int level);
