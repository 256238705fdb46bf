/*
 * Stands in for the app's dialogs in tests: each call returns at once with a preset answer or
 * path, and its arguments go into a list the test reads afterwards.
 */
#pragma once

#include "app/dialogs.h"

#include <QStringList>

// Answers every box at once and remembers what was shown.
class RecordingDialogs : public Dialogs
{
public:
    // Only the text is kept: errors go to errors, and every other kind goes to messages.
    void message(QWidget *, Kind kind, const QString &, const QString &text) override
    {
        (kind == Kind::Error ? errors : messages).append(text);
    }
    bool question(QWidget *, const QString &title, const QString &text) override
    {
        // Kept as "title|text" so a test can match both in one string.
        questions.append(title + QLatin1Char('|') + text);
        return answer;
    }
    QString openFile(QWidget *, const QString &folder, const QString &filter) override
    {
        // Stored as "folder|filter"; fileToOpen, empty unless a test sets it, is returned as the
        // chosen file.
        openRequests.append(folder + QLatin1Char('|') + filter);
        return fileToOpen;
    }

    QString saveFile(QWidget *, const QString &folder, const QString &filter) override
    {
        saveRequests.append(folder + QLatin1Char('|') + filter);
        return fileToSave;
    }

    QString appendFile(QWidget *, const QString &folder, const QString &filter) override
    {
        appendRequests.append(folder + QLatin1Char('|') + filter);
        return fileToAppend;
    }

    QStringList messages, errors, questions, openRequests, saveRequests, appendRequests;
    bool answer = true;
    QString fileToOpen, fileToSave, fileToAppend;
};
