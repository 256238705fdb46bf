#include "app/statusbarview.h"

#include "link/connection.h"

#include <QLabel>

namespace
{
constexpr int PanelWidths[4] = {80, 300, 100, 100};

QLabel *makePanel(const QString &text, const QString &name, QWidget *parent)
{
    auto *panel = new QLabel(text, parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    return panel;
}
} // namespace

StatusBarView::StatusBarView(QWidget *parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    const QString texts[4] = {QStringLiteral("串口状态"), PortClosedText, QStringLiteral("操作结果"),
                              QString()};
    QLabel *panels[4];
    for (int i = 0; i < 4; ++i) {
        panels[i] = makePanel(texts[i], QStringLiteral("StatusPanel%1").arg(i + 1), this);
        if (i < 3) {
            panels[i]->setFixedWidth(PanelWidths[i]);
            addWidget(panels[i]);
        } else {
            // The result panel takes the rest of the bar, as the last panel of a status bar does.
            panels[i]->setMinimumWidth(PanelWidths[i]);
            addWidget(panels[i], 1);
        }
    }
    portPanel_ = panels[1];
    resultPanel_ = panels[3];
    progressPanel_ = makePanel(QString(), QStringLiteral("ProgressPanel"), this);
    progressPanel_->hide();
    addPermanentWidget(progressPanel_);
}

void StatusBarView::showPortText(const QString &text)
{
    portPanel_->setText(text);
    portPanel_->setToolTip(text);
    // 300 px holds "COM1打开成功,BaudRate=57600,参数=8N1"; a longer device path widens the panel
    // rather than cutting off the settings.
    const int needed = portPanel_->fontMetrics().horizontalAdvance(text) + 2 * portPanel_->frameWidth() + 8;
    portPanel_->setFixedWidth(qMax(PanelWidths[1], needed));
}

void StatusBarView::setResult(const QString &text)
{
    resultPanel_->setText(text);
}

QString StatusBarView::result() const
{
    return resultPanel_->text();
}

void StatusBarView::showProgress(const QString &text)
{
    progressPanel_->setText(text);
    progressPanel_->show();
}

void StatusBarView::hideProgress()
{
    progressPanel_->hide();
}
