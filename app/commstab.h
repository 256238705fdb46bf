#pragma once

#include <QWidget>

class ChoiceCombo;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
struct PortState;

// The first tab, "通信参数设置": banner, serial settings, read/write buttons, the TCP
// maintenance connection and the main parameter table. Only widgets; the window wires them.
class CommsTab : public QWidget
{
    Q_OBJECT
public:
    explicit CommsTab(QWidget *parent = nullptr);

    // Caption of Button3 and the colours of the serial group and the bar.
    void showPortState(const PortState &state);

    QWidget *Panel16;
    QGroupBox *GroupBox2;
    QComboBox *Edit1;
    QPushButton *Button3;
    ChoiceCombo *ComboBox1;
    ChoiceCombo *ComboBox6;
    QCheckBox *AutoReconnect; // "自动重连": reopen a lost port when it comes back
    QPushButton *btRead;
    QPushButton *btWrite;
    QCheckBox *VerifyCheck;
    QCheckBox *FastCheck; // 快速应答: a reply ends as soon as it forms one whole frame // 写入后回读校验:
                          // read the written rows back after a write

    QGroupBox *GroupBox16;
    QLineEdit *Edit8;
    QLineEdit *Edit9;
    QPushButton *Button15;
    QPushButton *Button18;
    QLabel *Label10;

    QTableView *ListView1;
};

// Configures a parameter table view the way both tables show: grid, whole rows, one selection.
void setUpParamTableView(QTableView *view);
