#pragma once

#include <QObject>

class Frontend;
class MainMenu;
class Session;

// The menu's data-centre listener (the session's): while "开始监听" is ticked, what a DTU
// delivers to this PC on the chosen port shows in the log pane, so the whole path can be
// checked from one window.
class DataCentreController : public QObject
{
    Q_OBJECT
public:
    DataCentreController(MainMenu &menu, Session &session, Frontend &frontend, QObject *parent = nullptr);

private:
    void setListening(bool on, quint16 port);

    MainMenu &menu_;
    Session &session_;
    Frontend &frontend_;
};
