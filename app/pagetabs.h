#pragma once

#include "session/session.h"

#include <QTabWidget>

class SendingControls;

// The page tabs under the tables and consoles. Showing another page is a request: the device
// switches to that page's channel.
class PageTabs : public QTabWidget
{
    Q_OBJECT
public:
    explicit PageTabs(QWidget *parent = nullptr);

    void addPage(QWidget *page, const QString &caption, Page kind);
    // The extended table's page shows only while an extended file is loaded.
    void setExtendedPageVisible(bool visible);
    void setLinkBusy(bool busy);

Q_SIGNALS:
    void pageShown(Page kind);

private:
    QHash<QWidget *, Page> kinds_;
    SendingControls *sending_;
};
