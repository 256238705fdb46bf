#pragma once

#include <QObject>

class MainWindow;

// Connects the two console tabs to the session. Every handler that sends runs through the
// session's one-action guard; the tabs only show.
class ConsoleWiring : public QObject
{
    Q_OBJECT
public:
    explicit ConsoleWiring(MainWindow &window, QObject *parent = nullptr);

private:
    void Button8Click();
    void CheckBox8Click();

    MainWindow &window_;
};
