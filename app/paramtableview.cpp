#include "app/paramtableview.h"

#include <QHeaderView>
#include <QTableView>

void setUpParamTableView(QTableView *view)
{
    view->setShowGrid(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(20);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setStretchLastSection(true);
    // The in-place editor paints itself light grey: its text stays dark on it in a dark theme.
    view->setStyleSheet(QStringLiteral("QLineEdit#GEdit, QComboBox#GComboBox { color: black; }"));
}
