/*
 * Puts one session parameter table in a view: sets its model, lays an in-place editor over it,
 * sizes the columns, and forwards the session's editor and row signals.
 */
#include "app/paramtablebinding.h"

#include "app/parameditorview.h"
#include "session/session.h"

#include <QTableView>

ParamTableBinding::ParamTableBinding(QTableView &view, TableKind kind, Session &session, QObject *parent)
    : QObject(parent), view_(view), kind_(kind)
{
    view_.setModel(session.model(kind_));
    editor_ = new ParamEditorView(view_, session, this); // it follows the model's signals
    const auto widths = ParamTable::ColumnWidths(kind_);
    for (int column = 0; column < int(widths.size()); ++column) {
        // Width 0 hides a column and a positive width sets it, so {0, 120} hides column 0 and
        // shows column 1 at 120 px.
        view_.setColumnHidden(column, widths[column] == 0);
        if (widths[column] > 0)
            view_.setColumnWidth(column, widths[column]);
    }

    connect(&session, &Session::editorHidden, editor_, &ParamEditorView::hideEditor);
    connect(&session, &Session::editorEmptied, editor_, &ParamEditorView::clearEditBox);
    connect(&session, &Session::rowSelected, this, [this](TableKind table, int row) {
        if (table == kind_)
            view_.selectRow(row);
    });
}
