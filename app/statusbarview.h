#pragma once

#include <QStatusBar>

class ElidedLabel;

// The main status bar: "串口状态", the port's state, "操作结果", the result of the last action,
// and, while a long action runs, where it stands. The panels share the bar without overlapping:
// a text too long for its panel is cut with "…" and kept whole in the tooltip.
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

Q_SIGNALS:
    // The port's or the progress panel's text was cut short: the whole of it belongs somewhere
    // it can be read. (The result panel's texts reach the log pane anyway.)
    void textCutShort(const QString &wholeText);

private:
    ElidedLabel *portPanel_ = nullptr;
    ElidedLabel *resultPanel_ = nullptr;
    ElidedLabel *progressPanel_ = nullptr;
};
