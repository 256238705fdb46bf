#pragma once

#include <QWidget>

class ChoiceCombo;
class QPlainTextEdit;
class QPushButton;
class SendingControls;

// The third tab, "控制模式测试": single device commands and their dialogue display.
class ControlTab : public QWidget
{
    Q_OBJECT
public:
    explicit ControlTab(QWidget *parent = nullptr);

    // The index of the chosen state item, or -1 when nothing is chosen.
    int chosenItem() const;

    void appendDialogueLine(const QString &line);
    void setLinkBusy(bool busy);
    // "读DTU状态" has no meaning for some device families.
    void setStatusReadAvailable(bool available);
    // "读取信号强度" shows where no TCP maintenance connection is offered.
    void setSignalReadVisible(bool visible);

Q_SIGNALS:
    void readStatusRequested();
    // "设置DTU状态" with the chosen item (-1: none chosen).
    void setStatusRequested(int item);
    void readSignalRequested();
    void readClockRequested();
    void setClockRequested();
    // "查询DTU版本/IMEI".
    void readVersionRequested();

private:
    void requestSetStatus();

    QPlainTextEdit *dialogue_;
    ChoiceCombo *stateList_;
    QPushButton *statusReadButton_;
    QPushButton *signalReadButton_;
    SendingControls *sending_;
};
