#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The languages of the interface: Chinese is the tool's own, English a translation of it.
enum class Language { Chinese, English };

// The language the system's locale settings ask for. The locale is the first of LC_ALL,
// LC_MESSAGES and LANG that is set; LANGUAGE, a list of preferences, outranks it unless the
// locale is C or POSIX (as gettext has it). English when the first preference we know is
// English, Chinese otherwise: C, POSIX and C.UTF-8 keep the tool's own language.
Language LanguageOfEnvironment(const std::function<QString(const char *name)> &variable);

// The same, from this process's environment.
Language SystemLanguage();

// The value of --lang VALUE or --lang=VALUE among a program's ARGUMENTS (options end at "--"):
// "" when --lang ends them without a value, nothing when it is not given.
std::optional<QString> LanguageArgument(const QStringList &arguments);

// "zh" or "en" (as --lang and the settings file spell them); nothing for any other text.
std::optional<Language> LanguageNamed(const QString &name);
QString LanguageName(Language language);
