#pragma once

#include <QWidget>

class QPushButton;
class QTableView;

// The fourth tab, "接口参数设置": the extended parameter table with its own buttons.
class ExtendedTab : public QWidget
{
    Q_OBJECT
public:
    explicit ExtendedTab(QWidget *parent = nullptr);

    QPushButton *Button16; // 读取
    QPushButton *Button17; // 设置
    QTableView *ListView2;
};
