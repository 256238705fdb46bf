#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

// Says when serial devices may have come or gone. The kernel reports changes to the folders
// that hold them (/dev, and the folder of the device last opened, such as /dev/serial/by-id or
// the folder of a link to a pseudo-terminal), so nothing polls while the window is idle.
class PortWatcher : public QObject
{
    Q_OBJECT
public:
    explicit PortWatcher(QObject *parent = nullptr);

    // Also watches the folder that holds this device path, in place of the one followed before.
    // A busy folder such as /tmp says something only when that device comes or goes.
    void follow(const QString &devicePath);

Q_SIGNALS:
    void changed();

private:
    void onFolderChanged(const QString &folder);
    void watchFollowedFolder();

    QFileSystemWatcher watcher_;
    QString followed_;       // the folder of the device last opened
    QString followedDevice_; // that device
    bool followedExists_ = false;
};
