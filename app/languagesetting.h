#pragma once

#include "i18n/language.h"

#include <optional>

// The language chosen in the window's menu, kept in the window's own settings file
// (~/.config/dtuconf/dtuconf.conf, or under $XDG_CONFIG_HOME). dtuctl never reads it.
std::optional<Language> RememberedLanguage();
// False when the settings file could not be written.
bool RememberLanguage(Language language);

// The window's language: --lang, else the menu's remembered choice, else the system's.
Language WindowLanguage(std::optional<Language> option);
