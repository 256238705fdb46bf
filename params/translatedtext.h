#pragma once

#include <QCoreApplication>
#include <QString>

// A text of the interface named once, as a constant, and translated each time it is read: the
// constant exists before the translator is installed, yet every use speaks the chosen language.
// The source is marked where the constant is defined,
//     inline constexpr TranslatedText X{"Context", QT_TRANSLATE_NOOP("Context", "…")};
// with the same context twice, so lupdate finds it.
struct TranslatedText {
    const char *context;
    const char *source; // UTF-8

    QString text() const { return QCoreApplication::translate(context, source); }
    operator QString() const { return text(); }
};
