#pragma once

#include <QColor>
#include <QString>

// Fixed texts, colours and limits of the window.
inline const QString AppTitle = QStringLiteral("参数配置程序");

inline const QString TabCaptionMain = QStringLiteral("   通信参数设置   ");
inline const QString TabCaptionTransparent = QStringLiteral("  透明传输测试  ");
inline const QString TabCaptionControl = QStringLiteral("控制模式测试");
inline const QString TabCaptionExtended = QStringLiteral("   接口参数设置   ");

inline const QColor PortIdleColour(172, 196, 213);
inline const QColor PortOpenColour(180, 220, 240);

inline const QString ScriptPath = QStringLiteral("./script.js");

// The log pane and the two dialogue displays keep this many of the most recent lines.
constexpr int DisplayLineLimit = 10000;
