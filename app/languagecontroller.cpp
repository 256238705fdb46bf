/*
 * Remembers a language picked in the menu and tells the person so. The menu's tick starts at the
 * remembered choice, or at the spoken language when none is remembered.
 */
#include "app/languagecontroller.h"

#include "app/dialogs.h"
#include "app/languagemenu.h"
#include "app/languagesetting.h"

LanguageController::LanguageController(LanguageMenu &menu, Language spoken, Dialogs &dialogs, QWidget *window,
                                       QObject *parent)
    : QObject(parent), menu_(menu), spoken_(spoken), dialogs_(dialogs), window_(window)
{
    menu_.setChecked(RememberedLanguage().value_or(spoken_));
    connect(&menu_, &LanguageMenu::languageChosen, this, &LanguageController::choose);
}

void LanguageController::choose(Language language)
{
    // If saving fails, the tick goes back to what is actually stored, so the menu never shows an
    // unsaved choice.
    if (!RememberLanguage(language)) {
        menu_.setChecked(RememberedLanguage().value_or(spoken_));
        dialogs_.message(window_, Dialogs::Kind::Error, tr("提示"), tr("语言设置没有保存：设置文件无法写入"));
        return;
    }
    if (language != spoken_)
        dialogs_.message(window_, Dialogs::Kind::Information, tr("提示"),
                         //: Shown in the language just left: the new one applies from the next start.
                         tr("下次启动时使用所选的语言"));
}
