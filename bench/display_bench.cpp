// A device that sends a line every 20 ms for a day: 4.32 million lines through the window's
// displays. Feeds a slice of that to the transparent test's display and the log pane and prints
// the resident memory after each slice. Target: flat once the displays hold their 10,000 lines.
// With --unbounded the displays keep every line, as they did before, for comparison.
#include "app/dialogs.h"
#include "app/mainwindow.h"
#include "app/windowfrontend.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <cstdio>

namespace
{
constexpr int Slices = 6;
constexpr int LinesPerSlice = 50000; // about 17 minutes of such a device

class SilentDialogs : public Dialogs
{
public:
    void message(QWidget *, Kind, const QString &, const QString &) override {}
    bool question(QWidget *, const QString &, const QString &) override { return true; }
    QString openFile(QWidget *, const QString &, const QString &) override { return {}; }
    QString saveFile(QWidget *, const QString &, const QString &) override { return {}; }
    QString appendFile(QWidget *, const QString &, const QString &) override { return {}; }
};

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SilentDialogs dialogs;
    MainWindow window(dialogs);
    WindowFrontend &ui = window.frontend();
    if (app.arguments().contains(QStringLiteral("--unbounded"))) {
        for (const char *display : {"Memo1", "Memo2"})
            window.findChild<QPlainTextEdit *>(QLatin1String(display))->setMaximumBlockCount(0);
    }
    std::printf("start: %ld kB\n", residentKb());
    int n = 0;
    for (int slice = 1; slice <= Slices; ++slice) {
        for (int i = 0; i < LinesPerSlice; ++i, ++n) {
            const QString line =
                QStringLiteral("12:00:00 收到数据：{41 42 43 44 45 46 47 48 0D 0A }ABCDEFGH #%1").arg(n);
            ui.addConsoleLine(Console::Transparent, line);
            ui.addLog(line);
        }
        QCoreApplication::processEvents();
        std::printf("after %d lines: %ld kB\n", n, residentKb());
    }
    return 0;
}
