#pragma once

#include <QString>

class QWidget;

// Every modal box the window shows goes through this interface, so tests can answer them
// without blocking and read back what the person would have seen.
class Dialogs
{
public:
    enum class Kind { Information, Error };

    virtual ~Dialogs();
    virtual void message(QWidget *parent, Kind kind, const QString &title, const QString &text) = 0;
    // OK / Cancel; true for OK.
    virtual bool question(QWidget *parent, const QString &title, const QString &text) = 0;
    // A file to open; empty when the person cancels.
    virtual QString openFile(QWidget *parent, const QString &folder, const QString &filter) = 0;
    // A file to save to (".txt" added when none is typed); empty when the person cancels.
    virtual QString saveFile(QWidget *parent, const QString &folder, const QString &filter) = 0;
    // A file to append a log to, existing or new (".log" added when none is typed); choosing
    // one that exists asks nothing, as it is added to. Empty when the person cancels.
    virtual QString appendFile(QWidget *parent, const QString &folder, const QString &filter) = 0;
};

// The real boxes: QMessageBox and Qt's own QFileDialog, in the window's language (its date column in
// that language's format) whatever the desktop.
class WidgetDialogs : public Dialogs
{
public:
    void message(QWidget *parent, Kind kind, const QString &title, const QString &text) override;
    bool question(QWidget *parent, const QString &title, const QString &text) override;
    QString openFile(QWidget *parent, const QString &folder, const QString &filter) override;
    QString saveFile(QWidget *parent, const QString &folder, const QString &filter) override;
    QString appendFile(QWidget *parent, const QString &folder, const QString &filter) override;
};
