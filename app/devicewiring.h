#pragma once

#include <QObject>

class MainWindow;

// The menu's device commands (factory defaults, reset) and the tab changes, which switch the
// device to the channel of the tab shown.
class DeviceWiring : public QObject
{
    Q_OBJECT
public:
    explicit DeviceWiring(MainWindow &window, QObject *parent = nullptr);

private:
    void PageControl1Change(int index);

    MainWindow &window_;
};
