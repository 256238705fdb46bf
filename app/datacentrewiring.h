#pragma once

#include <QObject>

class MainWindow;

// The menu's data-centre listener (the session's): while "开始监听" is ticked, what a DTU
// delivers to this PC on the chosen port shows in the log pane, so the whole path can be
// checked from one window.
class DataCentreWiring : public QObject
{
    Q_OBJECT
public:
    explicit DataCentreWiring(MainWindow &window, QObject *parent = nullptr);

private:
    void setListening(bool on);

    MainWindow &window_;
};
