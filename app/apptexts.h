#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QKeySequence>
#include <QString>

// Fixed texts, colours and limits of the window. The texts are functions: they are read in
// the language chosen, once the translator is installed.
inline QString AppTitle()
{
    return QCoreApplication::translate("AppTexts", "参数配置程序");
}

inline QString TabCaptionMain()
{
    return QCoreApplication::translate("AppTexts", "   通信参数设置   ");
}
inline QString TabCaptionTransparent()
{
    return QCoreApplication::translate("AppTexts", "  透明传输测试  ");
}
inline QString TabCaptionControl()
{
    return QCoreApplication::translate("AppTexts", "控制模式测试");
}
inline QString TabCaptionExtended()
{
    return QCoreApplication::translate("AppTexts", "   接口参数设置   ");
}

inline const QColor PortIdleColour(172, 196, 213);
inline const QColor PortOpenColour(180, 220, 240);
inline const QColor PortBarTextColour(Qt::black); // on either of the two above

// Over the main table while it has no rows: where the rows come from.
inline QString EmptyTableHint()
{
    return QCoreApplication::translate("AppTexts", "调入参数文件…");
}

inline const QString ScriptPath = QStringLiteral("./script.js");

// The log pane and the two dialogue displays keep this many of the most recent lines.
constexpr int DisplayLineLimit = 10000;

// The buttons' shortcuts: read and write act on the table shown (the first tab's or the
// extended one's), the port's on the first tab.
inline const QKeySequence ReadShortcut(Qt::CTRL | Qt::Key_R);
inline const QKeySequence WriteShortcut(Qt::CTRL | Qt::Key_W);
inline const QKeySequence PortShortcut(Qt::CTRL | Qt::Key_P);
