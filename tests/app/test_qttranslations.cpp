/*
 * Checks that Qt's own texts, such as message box buttons, the line edit context menu and the file
 * dialog's headers, sizes and dates, read Chinese once InstallQtTranslations has run, and that
 * boxes still work when no translation is found. Each dialog check starts a zero-delay timer and
 * then opens a modal dialog through WidgetDialogs. The timer's lambda runs inside the dialog's
 * event loop, reads what it shows and closes it, so the blocking call returns. QTest runs slots in
 * declaration order, so the first slot runs before the later ones install into the shared
 * application.
 */
#include "app/dialogs.h"
#include "app/qttranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace
{
struct BoxSeen {
    QString ok, cancel;
};

// Asks the real OK/Cancel question, reads the buttons of the box that appears and cancels it.
BoxSeen askAndCancel(bool *answer)
{
    BoxSeen seen;
    // The timer fires only after question() has entered the box's event loop, and QTRY_VERIFY
    // waits until the box is the active modal widget. Clicking Cancel ends that loop, so
    // question() returns false into answer.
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

// What the file dialog's detail view shows: its headers and every cell, and whether the
// dates fit their column.
struct FileListSeen {
    QStringList texts;
    bool datesFit = true;
};

FileListSeen lookAtTheFileList(QFileDialog *dialog, int rows)
{
    FileListSeen seen;
    dialog->setViewMode(QFileDialog::Detail);
    // If the view named "treeView" is missing, or never reaches the expected row count, the empty
    // result is returned and the caller's text checks then fail.
    auto *list = dialog->findChild<QTreeView *>("treeView");
    // The model fills in while events are processed, so its row count is polled rather than read
    // once.
    if (!list || !QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) == rows; }))
        return seen;
    QApplication::processEvents(); // the columns take their widths
    const QAbstractItemModel *model = list->model();
    // Headers come first, then each cell row by row, all in one list that the caller joins and
    // searches.
    for (int column = 0; column < model->columnCount(list->rootIndex()); ++column)
        seen.texts << model->headerData(column, Qt::Horizontal).toString();
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < model->columnCount(list->rootIndex()); ++column)
            seen.texts << model->index(row, column, list->rootIndex()).data().toString();
    // What each date needs, margins included, against what its column has.
    QStyleOptionViewItem cell;
    cell.initFrom(list);
    cell.font = list->font();
    for (int row = 0; row < rows; ++row) {
        // Column 3 is taken as the date column; the delegate's size hint with the view's font
        // gives the width the text needs, margins included.
        const QModelIndex date = model->index(row, 3, list->rootIndex());
        if (list->header()->sectionSize(3) < list->itemDelegateForIndex(date)->sizeHint(cell, date).width())
            seen.datesFit = false;
    }
    // And the column lies within the list, not past its right edge.
    if (list->header()->sectionViewportPosition(3) + list->header()->sectionSize(3) >
        list->viewport()->width())
        seen.datesFit = false;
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
        // An empty directory holds no translation files, so installation reports false and the box
        // keeps its English "OK".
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

    // Each file dialog's list reads Chinese, sizes and dates too, and shows the dates whole.
    void fileDialogsReadChinese_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("open") << "open";
        QTest::newRow("save") << "save";
        QTest::newRow("append") << "append";
    }
    void fileDialogsReadChinese()
    {
        QFETCH(QString, kind);
        // Static, so installation runs once for all three data rows, and the later rows reuse its
        // result.
        static const bool installed = InstallQtTranslations(*qApp);
        QVERIFY2(installed, "qt6-translations-l10n is not installed");
        QTemporaryDir dir;
        // The folder and the file give the list its two rows, which matches
        // lookAtTheFileList(dialog, 2). The fixed modification time lets the expected short date
        // be built with ChineseLocale.
        const QDateTime modified(QDate(2026, 12, 12), QTime(8, 30));
        QVERIFY(QDir(dir.path()).mkdir("备份"));
        QFile file(dir.filePath("main.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        // The window's font size (main.cpp).
        const QFont before = QApplication::font();
        QFont windowFont = before;
        windowFont.setPixelSize(14);
        QApplication::setFont(windowFont);
        // The guard restores the application font even when a failed check returns early from the
        // slot.
        const auto restoreFont = qScopeGuard([&] { QApplication::setFont(before); });
        // No column widths a dialog of an earlier run left behind (Qt keeps them in its settings).
        QStandardPaths::setTestModeEnabled(true);
        QSettings(QSettings::UserScope, "QtProject").remove("FileDialog");

        FileListSeen seen;
        QTimer::singleShot(0, [&seen] {
            QFileDialog *dialog = nullptr;
            const auto shown = [&] {
                return (dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) != nullptr;
            };
            // If no file dialog appears, seen stays empty and the checks below fail.
            if (!QTest::qWaitFor(shown))
                return;
            seen = lookAtTheFileList(dialog, 2);
            dialog->reject();
        });
        QWidget parent;
        parent.show();
        WidgetDialogs dialogs;
        const QString filter = "参数文件 (*.txt)";
        const QString chosen = kind == "open"   ? dialogs.openFile(&parent, dir.path(), filter)
                               : kind == "save" ? dialogs.saveFile(&parent, dir.path(), filter)
                                                : dialogs.appendFile(&parent, dir.path(), filter);
        // The timer rejected the dialog, so no file is chosen.
        QVERIFY(chosen.isEmpty());

        const QString all = seen.texts.join(" | ");
        QVERIFY2(all.contains("文件夹") && all.contains("修改日期"), qPrintable(all));
        QVERIFY2(all.contains(ChineseLocale().toString(modified, QLocale::ShortFormat)), qPrintable(all));
        // Any of these would mean an untranslated header, type, size unit or month abbreviation.
        for (const char *english : {"Folder", "Dec", "Date Modified", "Type", "bytes"})
            QVERIFY2(!all.contains(english), qPrintable(all));
        QVERIFY(seen.datesFit);
    }
};

QTEST_MAIN(TestQtTranslations)
#include "test_qttranslations.moc"
