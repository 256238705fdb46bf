#pragma once

#include "link/serialsettings.h"
#include "link/tcpmaintenancelink.h"

#include <QWidget>

class ChoiceCombo;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class SendingControls;
struct PortState;

// The first tab, "通信参数设置": banner, serial settings, read/write buttons, the TCP
// maintenance connection and the main parameter table. A view: it says what the person asks
// for and shows what it is told.
class CommsTab : public QWidget
{
    Q_OBJECT
public:
    explicit CommsTab(QWidget *parent = nullptr);

    // The caption of the port button and the colours of the serial group and its bar.
    void showPortState(const PortState &state);
    void showTcpState(TcpLinkState state);
    // The lists' texts, chosen by the program (the port is not reopened); empty keeps a text.
    void setSerialChoice(const QString &baudText, const QString &formatText);
    void setDeviceName(const QString &name);
    // The system's serial ports; the device named in the field stays.
    void setPortNames(const QStringList &names);
    // "TCP连接设置" with the device address a definition file gives.
    void showTcpGroup(bool visible, const QString &host);
    // "调入参数文件…" over the table, while it has no rows.
    void showEmptyHint(bool shown);
    void setLinkBusy(bool busy);

    SerialSettings serialSettings() const;
    // "自动重连": reopen a lost port when it comes back.
    bool autoReconnect() const;
    // The main table, for the in-place editor that lies over it.
    QTableView &table() { return *table_; }

Q_SIGNALS:
    // "打开串口"/"关闭串口", or a rate or format chosen in its list: the port opens with these
    // settings when it is closed, and closes when it is open.
    void openPortRequested(const SerialSettings &settings);
    void tcpConnectRequested(const TcpSettings &settings);
    void tcpDisconnectRequested();
    void readRequested();
    void writeRequested();
    // "快速应答": a reply ends as soon as it forms one whole frame.
    void fastRepliesToggled(bool on);
    // "写入后回读校验": read the written rows back after a write.
    void verifyAfterWriteToggled(bool on);

private:
    QWidget *portBar_;
    QGroupBox *serialGroup_;
    QComboBox *deviceField_;
    QPushButton *portButton_;
    ChoiceCombo *baudList_;
    ChoiceCombo *formatList_;
    QCheckBox *autoReconnect_;
    QPushButton *readButton_;
    QPushButton *writeButton_;
    QCheckBox *verifyCheck_;
    QCheckBox *fastCheck_;
    QGroupBox *tcpGroup_;
    QLineEdit *tcpHost_;
    QLineEdit *tcpPassword_;
    QLabel *tcpStateLabel_;
    QTableView *table_;
    QLabel *emptyHint_;
    SendingControls *sending_;
};
