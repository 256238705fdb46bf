/*
 * A tab widget that remembers each page's kind and emits pageShown with it whenever the current
 * page changes. Its tab bar is registered with SendingControls, so switching pages is disabled
 * while the link is busy.
 */
#include "app/pagetabs.h"

#include "app/sendingcontrols.h"

#include <QTabBar>

PageTabs::PageTabs(QWidget *parent) : QTabWidget(parent), sending_(new SendingControls(this))
{
    setObjectName(QStringLiteral("PageControl1"));
    setTabPosition(QTabWidget::South);
    // Changing pages selects the device channel, which sends.
    sending_->add(tabBar());
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (QWidget *shown = widget(index))
            Q_EMIT pageShown(kinds_.value(shown, Page::Console));
    });
}

void PageTabs::addPage(QWidget *page, const QString &caption, Page kind)
{
    kinds_.insert(page, kind);
    addTab(page, caption);
}

void PageTabs::setExtendedPageVisible(bool visible)
{
    // Every page of the ExtendedTable kind is shown or hidden together.
    for (auto it = kinds_.cbegin(); it != kinds_.cend(); ++it)
        if (it.value() == Page::ExtendedTable)
            setTabVisible(indexOf(it.key()), visible);
}

void PageTabs::setLinkBusy(bool busy)
{
    sending_->setLinkBusy(busy);
}
