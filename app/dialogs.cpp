#include "app/dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QMessageBox>
#include <QSplitter>
#include <QTreeView>

namespace
{

// The file list's columns that Qt fills from the system's locale (a size, "0 bytes"; the date,
// "12 Dec 2026") or leaves untranslated (a folder's type, "Folder"), in the window's language
// (its default locale) like the rest of the dialog.
class FileColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        if (index.column() == SizeColumn && !files->isDir(file))
            return QLocale().formattedDataSize(files->size(file));
        if (index.column() == TypeColumn && files->isDir(file))
            //: The type of a folder in the file dialog's list.
            return QCoreApplication::translate("FileDialog", "文件夹");
        if (index.column() == DateColumn)
            return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }

    static constexpr int SizeColumn = 1;
    static constexpr int TypeColumn = 2;
    static constexpr int DateColumn = 3;
};

constexpr int SidebarWidth = 130;

// Qt's own dialog, not the desktop's, so that its texts follow the window's language. The
// size, type and date columns as wide as what they show, the names taking the rest, so the
// dates are seen whole.
void inWindowLanguage(QFileDialog &dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(QLocale());
    dialog.setProxyModel(new FileColumns(&dialog));
    if (auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *columns = details->header();
        columns->setStretchLastSection(false);
        columns->setSectionResizeMode(QHeaderView::ResizeToContents);
        columns->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    dialog.resize(dialog.size().expandedTo(QSize(760, 460)));
    // The places on the left named whole ("计算机").
    if (auto *panes = dialog.findChild<QSplitter *>(QStringLiteral("splitter")); panes && panes->count() == 2)
        panes->setSizes({SidebarWidth, dialog.width() - SidebarWidth});
}

QString chosenFile(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

enum class ExistingFile { AskBeforeReplacing, AddTo };

// A file to write, named or chosen; an existing one is either replaced (after the question) or
// added to (no question).
QString chosenFileToWrite(QWidget *parent, const QString &folder, const QString &filter,
                          const QString &suffix, ExistingFile existing)
{
    QFileDialog dialog(parent, QString(), folder, filter);
    inWindowLanguage(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (existing == ExistingFile::AddTo)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(suffix);
    return chosenFile(dialog);
}

} // namespace

Dialogs::~Dialogs() = default;

void WidgetDialogs::message(QWidget *parent, Kind kind, const QString &title, const QString &text)
{
    if (kind == Kind::Error)
        QMessageBox::critical(parent, title, text);
    else
        QMessageBox::information(parent, title, text);
}

bool WidgetDialogs::question(QWidget *parent, const QString &title, const QString &text)
{
    return QMessageBox::question(parent, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

QString WidgetDialogs::openFile(QWidget *parent, const QString &folder, const QString &filter)
{
    QFileDialog dialog(parent, QString(), folder, filter);
    inWindowLanguage(dialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    return chosenFile(dialog);
}

QString WidgetDialogs::saveFile(QWidget *parent, const QString &folder, const QString &filter)
{
    return chosenFileToWrite(parent, folder, filter, QStringLiteral("txt"), ExistingFile::AskBeforeReplacing);
}

QString WidgetDialogs::appendFile(QWidget *parent, const QString &folder, const QString &filter)
{
    return chosenFileToWrite(parent, folder, filter, QStringLiteral("log"), ExistingFile::AddTo);
}
