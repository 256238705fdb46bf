#include "app/statusbarview.h"

#include "app/elidedlabel.h"
#include "link/connection.h"

namespace
{
// The designed widths: fixed for the two captions, at least these for the port's state and the
// result; the result panel takes the rest of the bar.
constexpr int CaptionWidths[2] = {80, 100};
constexpr int PortPanelWidth = 300;
constexpr int PortPanelMaxWidth = 480; // a long device path widens it this far, then it is cut
constexpr int ResultPanelMinWidth = 100;

ElidedLabel *makePanel(const QString &text, const QString &name, QWidget *parent)
{
    auto *panel = new ElidedLabel(text, parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    return panel;
}
} // namespace

StatusBarView::StatusBarView(QWidget *parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    //: Status bar caption before the link's state.
    ElidedLabel *portCaption = makePanel(tr("串口状态"), QStringLiteral("StatusPanel1"), this);
    portCaption->setFixedWidth(CaptionWidths[0]);
    portPanel_ = makePanel(PortClosedText, QStringLiteral("StatusPanel2"), this);
    portPanel_->setMinimumWidth(PortPanelWidth);
    portPanel_->setMaximumWidth(PortPanelMaxWidth);
    //: Status bar caption before the last action's result.
    ElidedLabel *resultCaption = makePanel(tr("操作结果"), QStringLiteral("StatusPanel3"), this);
    resultCaption->setFixedWidth(CaptionWidths[1]);
    resultPanel_ = makePanel(QString(), QStringLiteral("StatusPanel4"), this);
    resultPanel_->setMinimumWidth(ResultPanelMinWidth);
    progressPanel_ = makePanel(QString(), QStringLiteral("ProgressPanel"), this);
    progressPanel_->hide();

    addWidget(portCaption);
    addWidget(portPanel_);
    addWidget(resultCaption);
    addWidget(resultPanel_, 1); // the rest of the bar, as the last panel of a status bar has
    addPermanentWidget(progressPanel_);
    // Said after the paint that found the text cut, not inside it.
    for (ElidedLabel *panel : {portPanel_, progressPanel_})
        connect(panel, &ElidedLabel::cutShort, this, &StatusBarView::textCutShort, Qt::QueuedConnection);
}

void StatusBarView::showPortText(const QString &text)
{
    portPanel_->setText(text);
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
