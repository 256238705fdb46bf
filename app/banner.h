#pragma once

#include <QWidget>

// The picture strip at the top of the first tab, drawn rather than loaded.
class Banner : public QWidget
{
    Q_OBJECT
public:
    explicit Banner(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
