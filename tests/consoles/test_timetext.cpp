#include "consoles/transparentconsole.h"
#include "core/timetext.h"
#include "link/tlineget.h"
#include "support/exchangerig.h"

#include <QTest>

// Sent and received dialogue lines carry the time of day in one form, whatever the locale.
class TestTimeText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sentAndReceivedLinesShareOneClock()
    {
        ExchangeRig rig;
        const TLineGet received(rig.state, rig.ui);
        const TransparentConsole sent(rig.ex);
        using Clock = QString (*)();
        for (const std::function<QString()> &clock : {received.clockText, sent.timeOfDay})
            QVERIFY(clock.target<Clock>() && *clock.target<Clock>() == &CurrentTimeOfDayText);
    }

    // The locale's own long format and AM/PM marker, and never the time zone.
    void theLocalesLongFormatWithoutZone_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("zh_CN") << "zh_CN"
                               << "17:06:07";
        QTest::newRow("zh_HK") << "zh_HK"
                               << "下午5:06:07";
        QTest::newRow("ko_KR") << "ko_KR"
                               << "오후 5시 6분 7초";
        QTest::newRow("en_US") << "en_US"
                               << "5:06:07 PM";
    }
    void theLocalesLongFormatWithoutZone()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QCOMPARE(TimeOfDayText(QTime(17, 6, 7), QLocale(locale)), text);
    }
};

QTEST_GUILESS_MAIN(TestTimeText)
#include "test_timetext.moc"
