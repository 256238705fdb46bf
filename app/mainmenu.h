#pragma once

#include <QMenuBar>

class QAction;
class QSpinBox;
class SendingControls;

// The menu bar: the device commands, "文件操作", the automatic read and the data-centre
// listener. A view: each item says what the person asks for. Every item has a mnemonic
// (Alt+letter, shown as "(F)" after the caption); opening and saving the file have Ctrl+O
// and Ctrl+S.
class MainMenu : public QMenuBar
{
    Q_OBJECT
public:
    explicit MainMenu(QWidget *parent = nullptr);

    void setLinkBusy(bool busy);
    // The listener's switch as it stands; the port can be changed only while it is off.
    void showCentreListening(bool on);
    // The appending log's switch as it stands (unticked when no file was chosen or it failed).
    void showAppendingLog(bool on);

Q_SIGNALS:
    void factoryDefaultsRequested();
    void resetRequested();
    void openFileRequested();
    void saveFileRequested();
    void writeAllRequested();
    // "与设备参数比较": the rows the device holds otherwise.
    void compareRequested();
    void autoReadRequested();
    // "保存显示内容": the log pane and the dialogue displays into a text file.
    void saveDisplaysRequested();
    // "追加日志到文件" ticked or unticked: every line shown is appended to a file meanwhile.
    void appendingLogToggled(bool on);
    // "开始监听" ticked or unticked, with the port chosen in the menu.
    void centreListeningToggled(bool on, quint16 port);

private:
    QAction *addItem(QWidget *menu, const char *name, const QString &text, void (MainMenu::*request)());
    QAction *addSendingItem(QWidget *menu, const char *name, const QString &text,
                            void (MainMenu::*request)());
    void buildCentreMenu();

    QSpinBox *centrePort_ = nullptr;
    QAction *centreListen_ = nullptr;
    QAction *appendLog_ = nullptr;
    SendingControls *sending_;
};
