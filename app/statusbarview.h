#pragma once

#include <QStatusBar>

class QLabel;

// The main status bar: "串口状态", the port's state, "操作结果", the result of the last action,
// and, while a long action runs, where it stands.
class StatusBarView : public QStatusBar
{
    Q_OBJECT
public:
    explicit StatusBarView(QWidget *parent = nullptr);

    void showPortText(const QString &text);
    void setResult(const QString &text);
    QString result() const;
    void showProgress(const QString &text);
    void hideProgress();

private:
    QLabel *portPanel_ = nullptr;
    QLabel *resultPanel_ = nullptr;
    QLabel *progressPanel_ = nullptr;
};
