/*
 * Checks how the interface language is chosen: from the locale environment variables, from a
 * --lang argument, and from a choice kept in a settings file. The data-driven slots cover the
 * order in which variables are preferred and how --lang is picked out of a command line. The last
 * two slots point QSettings at a temporary folder and follow the order --lang, then the kept
 * choice, then the system language. They also check that a language menu's choice is written to
 * that file, with a message or an error shown through the recording dialogs.
 */
#include "app/languagecontroller.h"
#include "app/languagemenu.h"
#include "app/languagesetting.h"
#include "app/recordingdialogs.h"
#include "i18n/language.h"

#include <QAction>
#include <QSettings>

#include <QMap>
#include <QTemporaryDir>
#include <QTest>

namespace
{
using Environment = QMap<QString, QString>;

Language languageOf(const Environment &environment)
{
    // The map stands in for the process environment; a variable not in it reads as an empty
    // string, like an unset one.
    return LanguageOfEnvironment(
        [&environment](const char *name) { return environment.value(QString::fromLatin1(name)); });
}
} // namespace

// Which language the interface speaks: the system's, --lang, the window's remembered choice.
class TestLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void systemLanguage_data()
    {
        QTest::addColumn<Environment>("environment");
        QTest::addColumn<Language>("expected");
        const auto row = [](const char *name, Environment environment, Language expected) {
            QTest::newRow(name) << environment << expected;
        };
        // With no variable set, or only an unknown language, the result is Chinese.
        row("nothing set", {}, Language::Chinese);
        row("C", {{"LANG", "C"}}, Language::Chinese);
        row("POSIX", {{"LC_ALL", "POSIX"}}, Language::Chinese);
        row("C.UTF-8", {{"LANG", "C.UTF-8"}}, Language::Chinese);
        // A C locale decides on its own, so LANGUAGE is not consulted even when it names English.
        row("C.UTF-8 ignores LANGUAGE", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "en"}}, Language::Chinese);
        row("English LANG", {{"LANG", "en_GB.UTF-8"}}, Language::English);
        row("Chinese LANG", {{"LANG", "zh_CN.UTF-8"}}, Language::Chinese);
        row("another language", {{"LANG", "de_DE.UTF-8"}}, Language::Chinese);
        row("LC_MESSAGES over LANG", {{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}},
            Language::English);
        // LC_ALL beats LC_MESSAGES, which beats LANG, whichever of them names the language.
        row("LC_ALL over LC_MESSAGES", {{"LC_ALL", "zh_TW.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}},
            Language::Chinese);
        row("LC_ALL C over an English LANG", {{"LC_ALL", "C.UTF-8"}, {"LANG", "en_US.UTF-8"}},
            Language::Chinese);
        row("LANGUAGE over the locale", {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "en_GB:de"}},
            Language::English);
        // LANGUAGE is a colon list taken in order: "fr" is unknown and skipped, so "zh_CN" decides
        // before "en" is reached.
        row("LANGUAGE's first known one", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:zh_CN:en"}},
            Language::Chinese);
        // When no LANGUAGE entry is known, the locale decides, here LANG's English.
        row("LANGUAGE of none known", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:de"}}, Language::English);
        row("a modifier", {{"LANG", "en_US@euro"}}, Language::English);
    }

    void systemLanguage()
    {
        QFETCH(Environment, environment);
        QFETCH(Language, expected);
        QCOMPARE(languageOf(environment), expected);
    }

    void languageArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<std::optional<QString>>("expected");
        using A = QStringList;
        using V = std::optional<QString>;
        QTest::newRow("none") << A{"-s", "/dev/x", "status"} << V();
        QTest::newRow("separate") << A{"-s", "/dev/x", "--lang", "en", "status"} << V("en");
        QTest::newRow("joined") << A{"status", "--lang=zh"} << V("zh");
        // A bare --lang yields an empty value rather than no value.
        QTest::newRow("without a value") << A{"status", "--lang"} << V("");
        // Arguments after -- are not options, so this --lang is not seen.
        QTest::newRow("after --") << A{"send", "--", "--lang", "en"} << V();
        // The argument is returned as given; whether it names a language is left to LanguageNamed.
        QTest::newRow("a value that is no language") << A{"--lang", "fr"} << V("fr");
    }

    void languageArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(LanguageArgument(arguments), expected);
    }

    void languageNames()
    {
        QCOMPARE(LanguageNamed("zh"), Language::Chinese);
        QCOMPARE(LanguageNamed("en"), Language::English);
        // Only the exact lowercase codes are accepted, so case, full names and region suffixes all
        // fail.
        for (const char *wrong : {"", "EN", "english", "zh_CN", "fr"})
            QVERIFY2(!LanguageNamed(wrong), wrong);
        for (Language language : {Language::Chinese, Language::English})
            QCOMPARE(LanguageNamed(LanguageName(language)), language);
    }

    // --lang wins over the menu's choice, which wins over the system's; a settings file that
    // names no language we know is ignored.
    void windowRemembersItsMenuChoice()
    {
        QTemporaryDir config;
        // Settings go to an empty temporary folder, so nothing is kept at first and the user's own
        // settings are never touched.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
        // LC_ALL outranks every other variable, so the system language here is English.
        qputenv("LC_ALL", "en_US.UTF-8");
        QCOMPARE(RememberedLanguage(), std::nullopt);
        QCOMPARE(WindowLanguage(std::nullopt), Language::English);

        QVERIFY(RememberLanguage(Language::Chinese));
        // The kept choice lands in dtuconf/dtuconf.conf under the settings path.
        QVERIFY(QFile::exists(config.filePath("dtuconf/dtuconf.conf")));
        QCOMPARE(WindowLanguage(std::nullopt), Language::Chinese);
        QCOMPARE(WindowLanguage(Language::English), Language::English);

        QFile file(config.filePath("dtuconf/dtuconf.conf"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[General]\nlanguage=klingon\n");
        file.close();
        // An unknown language name in the file counts as nothing kept, so the system's English
        // returns.
        QCOMPARE(RememberedLanguage(), std::nullopt);
        QCOMPARE(WindowLanguage(std::nullopt), Language::English);
    }

    // The menu's choice is kept for the next start, which the person is told when it differs
    // from the language on screen; a settings file that cannot be written is said so, and the
    // menu goes back to what is kept.
    void menuChoiceIsKeptForTheNextStart()
    {
        QTemporaryDir config;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
        RecordingDialogs dialogs;
        LanguageMenu menu;
        LanguageController controller(menu, Language::Chinese, dialogs, nullptr);
        auto *chinese = menu.findChild<QAction *>("LanguageChinese");
        auto *english = menu.findChild<QAction *>("LanguageEnglish");
        QVERIFY(chinese->isChecked());

        english->trigger();
        QCOMPARE(RememberedLanguage(), Language::English);
        QCOMPARE(dialogs.messages.size(), 1);
        chinese->trigger();
        QCOMPARE(RememberedLanguage(), Language::Chinese);
        // Choosing the language already on screen keeps it without a further message.
        QCOMPARE(dialogs.messages.size(), 1); // the language on screen: nothing to wait for
        QVERIFY(dialogs.errors.isEmpty());

        QFile blocker(config.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        // A regular file called "file" blocks the folder "file/below", so the settings cannot be
        // written.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.filePath("file/below"));
        english->trigger();
        QCOMPARE(dialogs.errors.size(), 1);
        // After the failed write the menu shows Chinese again rather than the English just chosen.
        QVERIFY(chinese->isChecked());
    }
};

QTEST_MAIN(TestLanguage)
#include "test_language.moc"
