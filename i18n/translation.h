#pragma once

#include "i18n/language.h"

class QCoreApplication;

// Makes the application speak LANGUAGE: in English the tool's translation (built into the
// program) is installed; in Chinese, the tool's own language, nothing is. Returns false only when
// the English translation could not be loaded, in which case the texts stay Chinese.
bool InstallLanguage(QCoreApplication &app, Language language);

// The language InstallLanguage made the application speak; Chinese before it is called.
Language SpokenLanguage();
