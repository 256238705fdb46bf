/*
 * Checks the start geometry placed from a designed size, an available screen rectangle and a top
 * margin of 30. Also checks that an ElidedLabel in a stretched layout slot shortens a long text,
 * shows it whole as a tooltip and leaves its neighbour on the bar.
 */
#include "app/elidedlabel.h"
#include "app/windowplacement.h"

#include <QHBoxLayout>
#include <QTest>

// Pieces that keep the window usable on small screens: the start geometry and the status-bar
// panels that elide instead of spilling over their neighbours.
class TestWindowLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startGeometry_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        const QSize designed(756, 768);
        // Centred: x = (1920 - 756) / 2 = 582, y = (1080 - 768) / 2 = 156.
        QTest::newRow("a large screen keeps the designed size, centred")
            << QRect(0, 0, 1920, 1080) << QRect(QPoint(582, 156), designed);
        // Too short for 768: the top sits 30 below the available top (27 + 30 = 57), the height
        // shrinks to 741 - 30 = 711, and x = (1366 - 756) / 2 = 305.
        QTest::newRow("a laptop below its panel starts as high as it allows")
            << QRect(0, 27, 1366, 741) << QRect(305, 57, 756, 711);
        QTest::newRow("1024x768 without a panel") << QRect(0, 0, 1024, 768) << QRect(134, 30, 756, 738);
        // The screen's offset carries through: x = 1920 + (1280 - 756) / 2 = 2182.
        QTest::newRow("a second screen to the right")
            << QRect(1920, 0, 1280, 1024) << QRect(QPoint(2182, 128), designed);
    }
    void startGeometry()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        const QRect placed = InitialWindowGeometry({756, 768}, available, 30);
        QCOMPARE(placed, expected);
        // In every row, the window plus the 30 pixels above it stays inside the available area.
        QVERIFY(available.contains(placed.adjusted(0, -30, 0, 0)));
    }

    void aLongPanelTextIsElidedWithTheWholeTextAsTooltip()
    {
        QWidget bar;
        auto *layout = new QHBoxLayout(&bar);
        auto *panel = new ElidedLabel(QStringLiteral("操作结果"));
        auto *next = new QLabel(QStringLiteral("next"));
        panel->setFrameShape(QFrame::Panel);
        // Stretch 1 gives the panel the slack, so the panel gives up width when its text grows.
        layout->addWidget(panel, 1);
        layout->addWidget(next);
        bar.resize(200, 30);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QVERIFY(!panel->elides());
        QVERIFY(panel->toolTip().isEmpty());

        const QString longText = QStringLiteral("[回读校验通过，2项一致] ") + QString(60, QLatin1Char('x'));
        panel->setText(longText);
        panel->repaint();
        QCOMPARE(panel->text(), longText); // the whole text stays readable
        QVERIFY(panel->elides());
        QCOMPARE(panel->toolTip(), longText);
        // The neighbour keeps its place: the panel shrank rather than pushing it off the bar.
        QVERIFY(panel->geometry().right() < next->geometry().left());
        QVERIFY(next->geometry().right() < bar.width());

        panel->setText(QStringLiteral("短"));
        panel->repaint();
        QVERIFY(panel->toolTip().isEmpty());
    }
};

QTEST_MAIN(TestWindowLayout)
#include "test_windowlayout.moc"
