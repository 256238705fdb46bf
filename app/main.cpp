#include "app/apptexts.h"
#include "app/dialogs.h"
#include "app/languagesetting.h"
#include "app/mainwindow.h"
#include "app/qttranslations.h"
#include "i18n/translation.h"

#include <QApplication>
#include <QFont>
#include <csignal>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>

namespace
{
// --help and --version are answered before the QApplication is made, so they work without a
// display (and make the manual page at build time).
const char HelpText[] = R"(Usage: dtuconf [options]
Configure and test a DTU over a serial cable or its TCP maintenance port: read,
edit, write and save its parameters, test transparent transmission and run
device commands, in a window. The window works in the current folder: it loads
script.js from there at start-up and reloads the parameter definition file
named in lastfile.log, which opening a file from the menu rewrites. Started from
the desktop menu it works in ~/dtuconf.

Options:
  --lang zh|en          Chinese or English, for this start only. Without it the
                        window speaks the language last chosen in its 语言/Language
                        menu, else the system's: English when LANGUAGE, LC_ALL,
                        LC_MESSAGES or LANG name English first, Chinese otherwise
                        (C and POSIX included).
  -h, --help            Show this help.
  --version             Show the version.

Qt's own options, such as -platform NAME or -style NAME, apply as well.
)";

bool asked(int argc, char *argv[], std::initializer_list<const char *> names)
{
    for (int i = 1; i < argc; ++i)
        for (const char *name : names)
            if (std::strcmp(argv[i], name) == 0)
                return true;
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (asked(argc, argv, {"-h", "--help"}))
        return std::fputs(HelpText, stdout) < 0 ? 1 : 0;
    if (asked(argc, argv, {"--version"}))
        return std::printf("dtuconf %s\n", DTU_VERSION) < 0 ? 1 : 0;

    std::optional<Language> language;
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const std::optional<QString> name = LanguageArgument(arguments)) {
        language = LanguageNamed(*name);
        if (!language) {
            std::fputs("dtuconf: --lang takes zh or en\n", stderr);
            return 2;
        }
    }

    // Past the file-size limit (ulimit -f) a write then fails with EFBIG, which a save reports,
    // instead of the signal ending the program with the window and its unsaved values.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    const Language spoken = WindowLanguage(language);
    InstallLanguage(app, spoken);
    InstallQtTranslations(app, spoken);
    // The application title. As the name (not the display name) it shows wherever the window has no
    // caption of its own, and Qt does not append it to a caption a definition file gives.
    QApplication::setApplicationName(AppTitle());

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
