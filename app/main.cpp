#include "app/apptexts.h"
#include "app/dialogs.h"
#include "app/mainwindow.h"

#include <QApplication>
#include <QFont>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(AppTitle);

    // 宋体 where it exists, otherwise a CJK face that does, so Chinese never shows as boxes.
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(14);
    QApplication::setFont(font);

    WidgetDialogs dialogs;
    MainWindow window(dialogs);
    window.show();
    return app.exec();
}
