#include "app/apptexts.h"
#include "app/dialogs.h"
#include "app/mainwindow.h"
#include "app/qttranslations.h"

#include <QApplication>
#include <QFont>
#include <csignal>

int main(int argc, char *argv[])
{
    // Past the file-size limit (ulimit -f) a write then fails with EFBIG, which a save reports,
    // instead of the signal ending the program with the window and its unsaved values.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    // The application title. As the name (not the display name) it shows wherever the window has no
    // caption of its own, and Qt does not append it to a caption a definition file gives.
    QApplication::setApplicationName(AppTitle);
    InstallQtTranslations(app);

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
