#pragma once

#include <QComboBox>

// A drop-down list that changes only by choosing an entry: typed characters are discarded.
// Its text may still be set by the program to a value the list does not offer (a definition
// file may name a rate such as 76800). A click on its text opens the list, as on the arrow.
class ChoiceCombo : public QComboBox
{
    Q_OBJECT
public:
    ChoiceCombo(const QString &objectName, const QStringList &items, QWidget *parent = nullptr);
    void setChoiceText(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
