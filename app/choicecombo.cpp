#include "app/choicecombo.h"

#include <QLineEdit>

ChoiceCombo::ChoiceCombo(const QString &objectName, const QStringList &items, QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(objectName);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setReadOnly(true);
    addItems(items);
}

void ChoiceCombo::setChoiceText(const QString &text)
{
    const int index = findText(text, Qt::MatchExactly);
    if (index >= 0)
        setCurrentIndex(index);
    setEditText(text);
}
