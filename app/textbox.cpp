/*
 * Guards a plain text box's paste and drop against null or format-less data before the base class
 * handles it.
 */
#include "app/textbox.h"

#include <QMimeData>

namespace
{
bool hasData(const QMimeData *source)
{
    return source && !source->formats().isEmpty();
}
} // namespace

TextBox::TextBox(QWidget *parent) : QPlainTextEdit(parent) {}

bool TextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return hasData(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void TextBox::insertFromMimeData(const QMimeData *source)
{
    if (hasData(source))
        QPlainTextEdit::insertFromMimeData(source);
}
