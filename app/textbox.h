#pragma once

#include <QPlainTextEdit>

// The window's multi-line text box. A paste or drop that brings data without any format is
// ignored: with a clipboard no program owns, Qt hands such data to the text box, and
// QPlainTextEdit ends the program inserting it.
class TextBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

    // Whether the box takes this data: none, or data without formats, it does not.
    bool canInsertFromMimeData(const QMimeData *source) const override;

protected:
    void insertFromMimeData(const QMimeData *source) override;
};
