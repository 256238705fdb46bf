#pragma once

#include <QObject>

class ActionRunner;
class AppSession;
class ControlTab;
class TransparentTab;

// Connects the two console tabs to their cores. Every handler that sends runs through the
// action runner; the tabs only show.
class ConsoleWiring : public QObject
{
    Q_OBJECT
public:
    ConsoleWiring(TransparentTab &transparent, ControlTab &control, AppSession &session, ActionRunner &runner,
                  QObject *parent = nullptr);

private:
    void Button8Click();
    void CheckBox8Click();

    TransparentTab &transparentTab_;
    ControlTab &controlTab_;
    AppSession &session_;
    ActionRunner &runner_;
};
