/*
 * Builds the extended-parameter tab: a bar of read and write buttons above a table view. Clicks
 * are passed on as readRequested and writeRequested, and both buttons are registered with the
 * tab's SendingControls, to which setLinkBusy hands the busy state.
 */
#include "app/extendedtab.h"

#include "app/apptexts.h"
#include "app/paramtableview.h"
#include "app/sendingcontrols.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

ExtendedTab::ExtendedTab(QWidget *parent) : QWidget(parent), sending_(new SendingControls(this))
{
    setObjectName(QStringLiteral("TabSheet5"));
    auto *column = new QVBoxLayout(this);
    // With no side margins the table reaches the tab's edges, while the bar keeps its own 6-pixel
    // side margins.
    column->setContentsMargins(0, 4, 0, 0);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(6, 0, 6, 0);
    //: Button: reads every parameter from the device.
    auto *readButton = new QPushButton(tr("读取"), this);
    readButton->setObjectName(QStringLiteral("Button16"));
    readButton->setToolTip(tr("读取全部参数 (Ctrl+R)"));
    readButton->setShortcut(ReadShortcut);
    //: Button: writes the selected parameters to the device.
    auto *writeButton = new QPushButton(tr("设置"), this);
    writeButton->setObjectName(QStringLiteral("Button17"));
    writeButton->setToolTip(tr("设置当前选中参数 (Ctrl+W)"));
    writeButton->setShortcut(WriteShortcut);
    // The stretch before the buttons pushes them to the right edge.
    bar->addStretch(1);
    for (QPushButton *button : {readButton, writeButton}) {
        button->setMinimumSize(72, 34);
        bar->addWidget(button);
        sending_->add(button);
    }
    column->addLayout(bar);

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("ListView2"));
    setUpParamTableView(table_);
    // Stretch factor 1 gives the table all the height the bar does not take.
    column->addWidget(table_, 1);

    connect(readButton, &QPushButton::clicked, this, &ExtendedTab::readRequested);
    connect(writeButton, &QPushButton::clicked, this, &ExtendedTab::writeRequested);
}

void ExtendedTab::setLinkBusy(bool busy)
{
    sending_->setLinkBusy(busy);
}
