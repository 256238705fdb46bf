/*
 * A combo box whose read-only line edit opens the list on a click, with a setter that can show
 * text the list does not hold.
 */
#include "app/choicecombo.h"

#include <QEvent>
#include <QLineEdit>

ChoiceCombo::ChoiceCombo(const QString &objectName, const QStringList &items, QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(objectName);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setReadOnly(true);
    // The filter lets eventFilter catch presses on the text part.
    lineEdit()->installEventFilter(this);
    addItems(items);
}

bool ChoiceCombo::eventFilter(QObject *watched, QEvent *event)
{
    // The text part opens the list like the arrow does: it takes no typing.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress && isEnabled()) {
        showPopup();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void ChoiceCombo::setChoiceText(const QString &text)
{
    // A text outside the list, such as 76800, leaves the index as it was but still becomes the
    // shown text.
    const int index = findText(text, Qt::MatchExactly);
    if (index >= 0)
        setCurrentIndex(index);
    setEditText(text);
}
