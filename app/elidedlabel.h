#pragma once

#include <QLabel>

// A status-bar panel: keeps its whole text (text(), and the tooltip while it does not fit) but
// draws only what fits, ending in "…", so a long text never spills over the next panel.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text = QString(), QWidget *parent = nullptr);

    // Whether the whole text would not fit the panel as it is now.
    bool elides() const;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The whole text did not fit the panel: once for each text, when the panel first shows it cut.
    void cutShort(const QString &wholeText);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateToolTip();

    QString reported_; // the last text said to be cut short
};
