#pragma once

#include <QWidget>

class QTableView;
class SendingControls;

// The fourth tab, "接口参数设置": the extended parameter table with its own buttons.
class ExtendedTab : public QWidget
{
    Q_OBJECT
public:
    explicit ExtendedTab(QWidget *parent = nullptr);

    void setLinkBusy(bool busy);
    // The extended table, for the in-place editor that lies over it.
    QTableView &table() { return *table_; }

Q_SIGNALS:
    void readRequested();
    void writeRequested();

private:
    QTableView *table_;
    SendingControls *sending_;
};
