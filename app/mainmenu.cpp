/*
 * Builds the menu bar: the top-level device commands, the file submenu, the automatic read and the
 * listener submenu. Each item's trigger is passed on as one of MainMenu's own signals. Items that
 * send are also registered with SendingControls, so setLinkBusy switches them all at once. The two
 * checkable switches, the appending log and the listener, emit when toggled; their show methods
 * set the tick without emitting, so a controller can report the real state back without starting
 * the request again.
 */
#include "app/mainmenu.h"

#include "app/sendingcontrols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QWidgetAction>

namespace
{
// The port shown until the person changes it; it lies inside the spin box's 1 to 65535 range.
constexpr int DefaultCentrePort = 5001;
} // namespace

// sending_ is made in the initializer list, before the body, because every addSendingItem call
// below registers its action with it.
MainMenu::MainMenu(QWidget *parent) : QMenuBar(parent), sending_(new SendingControls(this))
{
    addSendingItem(this, "N1", tr("恢复出厂默认设置(&D)"), &MainMenu::factoryDefaultsRequested);
    addSendingItem(this, "N6", tr("复位设备(&R)"), &MainMenu::resetRequested);
    QMenu *files = addMenu(tr("文件操作(&F)"));
    files->setObjectName(QStringLiteral("N2"));
    addSendingItem(files, "N5", tr("调入参数文件(&O)"), &MainMenu::openFileRequested)
        ->setShortcut(QKeySequence::Open);
    addSendingItem(files, "ba1", tr("保存参数文件(&S)"), &MainMenu::saveFileRequested)
        ->setShortcut(QKeySequence::Save);
    addSendingItem(files, "N4", tr("批量写参数(&W)"), &MainMenu::writeAllRequested);
    addSendingItem(files, "N7", tr("与设备参数比较(&C)"), &MainMenu::compareRequested);
    files->addSeparator();
    addItem(files, "SaveDisplays", tr("保存显示内容(&L)…"), &MainMenu::saveDisplaysRequested);
    // Not a sending item: the log switch stays usable while the link is busy.
    appendLog_ = new QAction(tr("追加日志到文件(&G)…"), files);
    appendLog_->setObjectName(QStringLiteral("AppendLog"));
    appendLog_->setCheckable(true);
    files->addAction(appendLog_);
    // toggled fires for clicks and for setChecked alike, which is why showAppendingLog blocks it.
    connect(appendLog_, &QAction::toggled, this, &MainMenu::appendingLogToggled);
    addSendingItem(this, "N3", tr("自动获取参数(&A)"), &MainMenu::autoReadRequested);
    buildCentreMenu();
}

// The action is parented to its menu, so it is deleted with it; the object name is read as
// Latin-1, and triggered is forwarded to the given MainMenu signal.
QAction *MainMenu::addItem(QWidget *menu, const char *name, const QString &text, void (MainMenu::*request)())
{
    auto *action = new QAction(text, menu);
    action->setObjectName(QString::fromLatin1(name));
    menu->addAction(action);
    connect(action, &QAction::triggered, this, request);
    return action;
}

// An item that sends, or changes what a running exchange works on: off while the link is busy.
QAction *MainMenu::addSendingItem(QWidget *menu, const char *name, const QString &text,
                                  void (MainMenu::*request)())
{
    QAction *action = addItem(menu, name, text, request);
    sending_->add(action);
    return action;
}

void MainMenu::buildCentreMenu()
{
    QMenu *centre = addMenu(tr("数据中心监听(&L)"));
    centre->setObjectName(QStringLiteral("CentreMenu"));
    // A plain widget row embedded through a QWidgetAction, since a menu holds only actions.
    auto *portRow = new QWidget(centre);
    auto *row = new QHBoxLayout(portRow);
    row->setContentsMargins(8, 2, 8, 2);
    //: The TCP port the data centre listens on.
    row->addWidget(new QLabel(tr("端口"), portRow));
    centrePort_ = new QSpinBox(portRow);
    centrePort_->setObjectName(QStringLiteral("CentrePort"));
    // The range starts at 1, so port 0 can never be chosen.
    centrePort_->setRange(1, 65535);
    centrePort_->setValue(DefaultCentrePort);
    row->addWidget(centrePort_);
    auto *portAction = new QWidgetAction(centre);
    portAction->setDefaultWidget(portRow);
    centre->addAction(portAction);
    centreListen_ = centre->addAction(tr("开始监听(&S)"));
    centreListen_->setObjectName(QStringLiteral("CentreListen"));
    centreListen_->setCheckable(true);
    // The port is read at the moment of the toggle; the range makes the quint16 cast lossless.
    connect(centreListen_, &QAction::toggled, this,
            [this](bool on) { Q_EMIT centreListeningToggled(on, quint16(centrePort_->value())); });
}

void MainMenu::setLinkBusy(bool busy)
{
    sending_->setLinkBusy(busy);
}

void MainMenu::showAppendingLog(bool on)
{
    // The blocker lifts at scope end, so reporting the state never emits appendingLogToggled.
    const QSignalBlocker quiet(appendLog_);
    appendLog_->setChecked(on);
}

void MainMenu::showCentreListening(bool on)
{
    const QSignalBlocker quiet(centreListen_);
    centreListen_->setChecked(on);
    // The port is locked while listening, so the port shown is the one in use.
    centrePort_->setEnabled(!on);
}
