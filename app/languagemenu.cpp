/*
 * Builds a two-item menu whose checkable actions share one QActionGroup, which is exclusive by
 * default. Each action emits languageChosen with its own language when triggered.
 */
#include "app/languagemenu.h"

#include <QActionGroup>

LanguageMenu::LanguageMenu(QWidget *parent) : QMenu(tr("语言(&Y)"), parent)
{
    setObjectName(QStringLiteral("LanguageMenu"));
    auto *group = new QActionGroup(this);
    const auto item = [this, group](const char *name, const QString &text, Language language) {
        QAction *action = addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, language] { Q_EMIT languageChosen(language); });
        return action;
    };
    chinese_ = item("LanguageChinese", QStringLiteral("中文"), Language::Chinese);
    english_ = item("LanguageEnglish", QStringLiteral("English"), Language::English);
}

// Any language other than English ticks the Chinese item, and the group unticks the other.
void LanguageMenu::setChecked(Language language)
{
    (language == Language::English ? english_ : chinese_)->setChecked(true);
}
