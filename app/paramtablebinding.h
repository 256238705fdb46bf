#pragma once

#include "params/paramtable.h"

#include <QObject>

class ParamEditorView;
class QTableView;
class Session;

// One parameter table of the session shown in a view, with the in-place editor over it: the
// rows, the columns' widths, and the editor following what the session says of the rows.
class ParamTableBinding : public QObject
{
    Q_OBJECT
public:
    ParamTableBinding(QTableView &view, TableKind kind, Session &session, QObject *parent = nullptr);

private:
    QTableView &view_;
    TableKind kind_;
    ParamEditorView *editor_ = nullptr;
};
