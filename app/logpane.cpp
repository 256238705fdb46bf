#include "app/logpane.h"

#include <QKeyEvent>

LogPane::LogPane(QWidget *parent) : TextBox(parent)
{
    setObjectName(QStringLiteral("Memo1"));
    // Tab moves on to the next control, as in the window's other fields; the log holds no tabs.
    setTabChangesFocus(true);
}

void LogPane::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier)) {
        Q_EMIT accessFieldRequested();
        event->accept();
        return;
    }
    TextBox::keyPressEvent(event);
}

AccessField::AccessField(QWidget *parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("MaskEdit3"));
    setEchoMode(QLineEdit::Password);
    setFrame(false);
    setFixedWidth(120);
    hide();
}

void AccessField::showOver(QWidget *pane)
{
    // Top left of the pane, in this field's parent's coordinates.
    const QPoint at = pane->mapTo(parentWidget(), QPoint(4, 4));
    move(at);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void AccessField::keyPressEvent(QKeyEvent *event)
{
    QLineEdit::keyPressEvent(event);
    // QLineEdit hands Enter on to its parent after taking it; the parent is the log pane,
    // which would add a line break to the log.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
}
