#include "app/portwatcher.h"

#include <QFileInfo>

namespace
{
const QStringList DeviceFolders = {QStringLiteral("/dev"), QStringLiteral("/dev/serial/by-id")};
} // namespace

PortWatcher::PortWatcher(QObject *parent) : QObject(parent)
{
    for (const QString &folder : DeviceFolders) {
        if (QFileInfo(folder).isDir())
            watcher_.addPath(folder);
    }
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &PortWatcher::onFolderChanged);
}

void PortWatcher::follow(const QString &devicePath)
{
    followedDevice_ = devicePath;
    followedExists_ = QFileInfo::exists(devicePath);
    const QString folder = QFileInfo(devicePath).absolutePath();
    if (folder == followed_)
        return;
    if (!followed_.isEmpty() && !DeviceFolders.contains(followed_))
        watcher_.removePath(followed_);
    followed_ = folder;
    watchFollowedFolder();
}

void PortWatcher::onFolderChanged(const QString &folder)
{
    if (!DeviceFolders.contains(folder)) {
        // The followed device's folder (or a parent while it is away): only its device counts.
        const bool exists = QFileInfo::exists(followedDevice_);
        const bool cameOrWent = exists != followedExists_;
        followedExists_ = exists;
        watchFollowedFolder();
        if (!cameOrWent)
            return;
    }
    // A folder that went away (by-id when the last adapter is pulled) is no longer watched;
    // watch its parent meanwhile, and the folder again once it is back.
    watchFollowedFolder();
    for (const QString &deviceFolder : DeviceFolders) {
        if (!watcher_.directories().contains(deviceFolder) && QFileInfo(deviceFolder).isDir())
            watcher_.addPath(deviceFolder);
    }
    Q_EMIT changed();
}

void PortWatcher::watchFollowedFolder()
{
    if (followed_.isEmpty())
        return;
    // While the folder is away, its nearest existing parent tells when it is back.
    QString folder = followed_;
    while (!QFileInfo(folder).isDir() && folder != QFileInfo(folder).path())
        folder = QFileInfo(folder).path();
    if (!watcher_.directories().contains(folder))
        watcher_.addPath(folder);
}
