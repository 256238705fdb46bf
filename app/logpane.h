#pragma once

#include "app/textbox.h"

#include <QLineEdit>

// The log pane (Memo1): ordinary editable text, except that Ctrl+A asks for the access field
// instead of selecting everything, and Tab leaves the pane instead of typing a tab.
class LogPane : public TextBox
{
    Q_OBJECT
public:
    explicit LogPane(QWidget *parent = nullptr);

Q_SIGNALS:
    void accessFieldRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// The hidden access field (MaskEdit3): borderless, masked, lying over the log pane.
// It reacts to Enter only.
class AccessField : public QLineEdit
{
    Q_OBJECT
public:
    explicit AccessField(QWidget *parent = nullptr);
    void showOver(QWidget *pane);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
