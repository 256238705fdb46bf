/*
 * Binds the window's N1 and N6 actions, through the sending controls, to the device's
 * factory-defaults and reset commands, and switches the session's page whenever PageControl1
 * changes tab.
 */
#include "app/devicewiring.h"

#include "app/commstab.h"
#include "app/extendedtab.h"
#include "app/mainwindow.h"
#include "app/sendingcontrols.h"

#include <QAction>
#include <QTabWidget>

DeviceWiring::DeviceWiring(MainWindow &window, QObject *parent) : QObject(parent), window_(window)
{
    Session &session = window.session();
    SendingControls &sending = window.sending();
    sending.bind(window.N1, [&session] { session.device().RestoreFactoryDefaults(); });
    sending.bind(window.N6, [&session] { session.device().Reset(); });
    connect(window.PageControl1, &QTabWidget::currentChanged, this, &DeviceWiring::PageControl1Change);
}

void DeviceWiring::PageControl1Change(int index)
{
    QWidget *page = window_.PageControl1->widget(index);
    Session &session = window_.session();
    // Only TabSheet1 and TabSheet5 have their own page. Any other tab, or index -1 with no current
    // widget (a null page), gives the console.
    session.run([&] {
        session.ShowPage(page == window_.TabSheet1   ? Page::MainTable
                         : page == window_.TabSheet5 ? Page::ExtendedTable
                                                     : Page::Console);
    });
}
