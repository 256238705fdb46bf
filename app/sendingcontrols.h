#pragma once

#include <QHash>
#include <QObject>

// A view's controls that send, or change what a running exchange works on: each is enabled when
// its own condition holds and nothing runs on the link. The view registers them once; its
// controller says when the link is busy.
class SendingControls : public QObject
{
    Q_OBJECT
public:
    explicit SendingControls(QObject *parent = nullptr);

    // A widget or an action; available false keeps it off until setAvailable says otherwise.
    void add(QObject *control, bool available = true);
    // The control's own condition, beside the link being free.
    void setAvailable(QObject *control, bool available);
    void setLinkBusy(bool busy);

private:
    void refresh();

    bool busy_ = false;
    QHash<QObject *, bool> controls_;
};
