#include "app/devicewiring.h"

#include "app/actionrunner.h"
#include "app/appsession.h"
#include "app/commstab.h"
#include "app/extendedtab.h"
#include "app/mainwindow.h"
#include "protocol/devicecommands.h"

#include <QAction>
#include <QTabWidget>
#include <QTableView>

DeviceWiring::DeviceWiring(MainWindow &window, QObject *parent) : QObject(parent), window_(window)
{
    AppSession &session = window.session();
    ActionRunner &runner = window.runner();
    connect(window.N1, &QAction::triggered, this,
            [&] { runner.run([&] { FactoryDefaultsMenu(session.ex); }); });
    connect(window.N6, &QAction::triggered, this, [&] { runner.run([&] { ResetMenu(session.ex); }); });
    connect(window.PageControl1, &QTabWidget::currentChanged, this, &DeviceWiring::PageControl1Change);
}

void DeviceWiring::PageControl1Change(int index)
{
    QWidget *page = window_.PageControl1->widget(index);
    AppSession &session = window_.session();
    window_.runner().run([&] {
        AppState &state = session.state;
        const bool mainTable = page == window_.TabSheet1;
        if (mainTable || page == window_.TabSheet5) {
            // Leaving edits unwritten on a parameter tab drops them.
            state.PendingWrites.clear();
            QTableView *view = mainTable ? window_.TabSheet1->ListView1 : window_.TabSheet5->ListView2;
            if (view->model() && view->model()->rowCount() > 0)
                view->selectRow(0);
            SelectChannel(session.ex, mainTable ? state.MainChannel : 0);
        } else {
            SelectChannel(session.ex, state.MainChannel);
        }
    });
}
