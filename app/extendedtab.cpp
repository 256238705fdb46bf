#include "app/extendedtab.h"

#include "app/commstab.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

ExtendedTab::ExtendedTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet5"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(6, 0, 6, 0);
    Button16 = new QPushButton(QStringLiteral("读取"), this);
    Button16->setObjectName(QStringLiteral("Button16"));
    Button16->setToolTip(QStringLiteral("读取全部参数"));
    Button17 = new QPushButton(QStringLiteral("设置"), this);
    Button17->setObjectName(QStringLiteral("Button17"));
    Button17->setToolTip(QStringLiteral("设置当前选中参数"));
    bar->addStretch(1);
    for (QPushButton *button : {Button16, Button17}) {
        button->setMinimumSize(72, 34);
        bar->addWidget(button);
    }
    column->addLayout(bar);

    ListView2 = new QTableView(this);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    setUpParamTableView(ListView2);
    column->addWidget(ListView2, 1);
}
