#pragma once

#include <QObject>

class Dialogs;
class MainWindow;
class QTableView;
class ParamEditorView;
class Session;
struct DefinitionLoadResult;
struct WriteOutcome;
struct WriteProgress;

// Connects the parameter side of the window to the session: the definition file (menu and
// the start-up reload), the read buttons, the access field and the automatic read.
class ParamWiring : public QObject
{
    Q_OBJECT
public:
    ParamWiring(MainWindow &window, Dialogs &dialogs, QObject *parent = nullptr);

    void N5Click();     // 调入参数文件
    void ba1Click();    // 保存参数文件
    void Timer3Timer(); // start-up reload of lastfile.log, silent
    void N3Click();     // 自动获取参数
    void MaskEdit3Enter();

private:
    void apply(const DefinitionLoadResult &result);
    void showTable(QTableView *view);
    // "写入后回读校验": reads a successful write back when the box is ticked.
    void verifyIfAsked(const WriteOutcome &written);
    void showProgress(const WriteProgress &progress);

    MainWindow &window_;
    Dialogs &dialogs_;
    Session &session_;
    ParamEditorView *mainEditor_ = nullptr;
    ParamEditorView *extEditor_ = nullptr;
};
