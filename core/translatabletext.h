#pragma once

#include <QCoreApplication>
#include <QString>

// A fixed text a person reads, kept under a name so several places show the same words.
// Defined as {"Context", QT_TRANSLATE_NOOP("Context", "…")} with the same context twice (so
// lupdate finds it), and translated each time it is used: in the language chosen when it is
// shown, never in the one of static initialisation (the translator is installed after main
// starts).
struct TranslatableText {
    const char *context;
    const char *source; // UTF-8

    QString text() const { return QCoreApplication::translate(context, source); }
    operator QString() const { return text(); }
};
