#include "app/dialogs.h"
#include "app/qttranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace
{
struct BoxSeen {
    QString ok, cancel;
};

// Asks the real OK/Cancel question, reads the buttons of the box that appears and cancels it.
BoxSeen askAndCancel(bool *answer)
{
    BoxSeen seen;
    QTimer::singleShot(0, [&seen] {
        QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        seen = {box->button(QMessageBox::Ok)->text(), box->button(QMessageBox::Cancel)->text()};
        box->button(QMessageBox::Cancel)->click();
    });
    QWidget parent;
    parent.show();
    WidgetDialogs dialogs;
    *answer = dialogs.question(&parent, QStringLiteral("提示"), QStringLiteral("确定要恢复出厂设置吗？"));
    return seen;
}
} // namespace

// Qt's own texts in the window follow its Chinese.
class TestQtTranslations : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs first, before anything is installed.
    void withoutTranslationsTheBoxesStillWork()
    {
        QTemporaryDir empty;
        QVERIFY(!InstallQtTranslations(*qApp, empty.path()));
        bool answer = true;
        const BoxSeen seen = askAndCancel(&answer);
        QCOMPARE(seen.ok, QString("OK"));
        QVERIFY(!answer);
    }

    void messageBoxButtonsReadChinese()
    {
        QVERIFY2(InstallQtTranslations(*qApp), "qt6-translations-l10n is not installed");
        bool answer = true;
        const BoxSeen seen = askAndCancel(&answer);
        QCOMPARE(seen.ok, QString("确定"));
        QCOMPARE(seen.cancel, QString("取消"));
        QVERIFY(!answer);
    }

    void textBoxContextMenuReadsChinese()
    {
        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (const QAction *action : menu->actions())
            texts << action->text();
        QVERIFY2(texts.join(' ').contains(QString("粘贴")), qPrintable(texts.join(' ')));
    }
};

QTEST_MAIN(TestQtTranslations)
#include "test_qttranslations.moc"
