#pragma once

#include <QObject>

class Dialogs;
class MainWindow;
class QTableView;
class Session;
struct DefinitionLoadResult;

// Connects the parameter side of the window to the session: the definition file (menu and
// the start-up reload), the read buttons, the access field and the automatic read.
class ParamWiring : public QObject
{
    Q_OBJECT
public:
    ParamWiring(MainWindow &window, Dialogs &dialogs, QObject *parent = nullptr);

    void N5Click();     // 调入参数文件
    void Timer3Timer(); // start-up reload of lastfile.log, silent
    void N3Click();     // 自动获取参数
    void MaskEdit3Enter();

private:
    void apply(const DefinitionLoadResult &result);
    void showTable(QTableView *view);

    MainWindow &window_;
    Dialogs &dialogs_;
    Session &session_;
};
