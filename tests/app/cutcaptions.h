#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QWidget>

// How a window test names a control: its objectName, else its nearest named parent's with its class.
inline QString ControlName(const QObject *object)
{
    QString name = object->objectName();
    for (const QObject *up = object->parent(); name.isEmpty() && up; up = up->parent())
        name = up->objectName().isEmpty() ? QString()
                                          : up->objectName() + "/" + object->metaObject()->className();
    return name.isEmpty() ? QString::fromLatin1(object->metaObject()->className()) : name;
}

// The captions of the window's visible controls that are wider than the room their control
// gives them, each as "NAME: ROOM px for NEEDED px" (the window tests' check that nothing is cut).
inline QStringList cutCaptions(QWidget &window)
{
    QStringList cut;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        // A push button's text must fit inside its frame; the style's minimum width for
        // buttons is no caption's need.
        if (auto *button = qobject_cast<QPushButton *>(w)) {
            QStyleOptionButton option;
            option.initFrom(button);
            const int room =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
            const int needed = button->fontMetrics().horizontalAdvance(QString(button->text()).remove('&'));
            if (room < needed)
                cut << QStringLiteral("%1: %2 px for %3 px").arg(ControlName(w)).arg(room).arg(needed);
            continue;
        }
        const bool captioned = qobject_cast<QAbstractButton *>(w) || qobject_cast<QGroupBox *>(w) ||
                               (qobject_cast<QLabel *>(w) && !qobject_cast<QLabel *>(w)->wordWrap() &&
                                !w->inherits("ElidedLabel"));
        if (captioned && w->width() < w->minimumSizeHint().width())
            cut << QStringLiteral("%1: %2 px for %3 px")
                       .arg(ControlName(w))
                       .arg(w->width())
                       .arg(w->minimumSizeHint().width());
        if (auto *bar = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < bar->count(); ++i) {
                const int needed = bar->fontMetrics().horizontalAdvance(bar->tabText(i));
                if (bar->isTabVisible(i) && bar->tabRect(i).width() < needed)
                    cut << QStringLiteral("tab %1 (%2)").arg(i).arg(bar->tabText(i));
            }
        }
    }
    return cut;
}
