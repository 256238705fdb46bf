#pragma once

#include <QWidget>

class ChoiceCombo;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

// The third tab, "控制模式测试": single device commands and their dialogue display.
class ControlTab : public QWidget
{
    Q_OBJECT
public:
    explicit ControlTab(QWidget *parent = nullptr);

    // The index of the chosen state item, or -1 when nothing is chosen.
    int chosenItem() const;

    QGroupBox *GroupBox7;
    QPlainTextEdit *Memo4;
    QGroupBox *GroupBox5;
    ChoiceCombo *ComboBox3;
    QPushButton *Button9;  // 读DTU状态
    QPushButton *Button10; // 设置DTU状态
    QPushButton *Button6;  // 读取信号强度
    QPushButton *Button19; // 读取设备时钟
    QPushButton *Button20; // 设置设备时钟
    QPushButton *Button14; // 查询DTU版本/IMEI
};
