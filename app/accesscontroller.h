#pragma once

#include <QObject>

class AccessField;
class LogPane;
class Session;

// The hidden access field over the log pane: Ctrl+A in the pane shows it, Enter hands the code
// to the session.
class AccessController : public QObject
{
    Q_OBJECT
public:
    AccessController(LogPane &pane, AccessField &field, Session &session, QObject *parent = nullptr);

private:
    void takeCode();

    AccessField &field_;
    Session &session_;
};
