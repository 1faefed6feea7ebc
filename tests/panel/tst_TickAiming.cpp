// SPDX-License-Identifier: MIT
#include "TickAiming.h"

#include <QtTest>

#include <chrono>

namespace {

using std::chrono::nanoseconds;
using std::chrono::system_clock;

// 2002-03-03 21:05:09 UTC, a whole second.
constexpr std::int64_t kWholeSecond = 1015189509;

system_clock::time_point At(std::int64_t seconds, std::int64_t nanosecondsIntoSecond)
{
    return system_clock::time_point(
        std::chrono::duration_cast<system_clock::duration>(std::chrono::seconds(seconds) + nanoseconds(nanosecondsIntoSecond)));
}

}  // namespace

class TestTickAiming : public QObject {
    Q_OBJECT
private slots:
    void delayToNextSecond_data();
    void delayToNextSecond();
};

void TestTickAiming::delayToNextSecond_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qint64>("nanoseconds");
    QTest::addColumn<int>("delay");

    const int after = kTickAfterSecondMs;
    QTest::newRow("on-a-boundary-waits-a-whole-second") << qint64(kWholeSecond) << qint64(0) << 1000 + after;
    QTest::newRow("a-nanosecond-past-rounds-up") << qint64(kWholeSecond) << qint64(1) << 1000 + after;
    QTest::newRow("a-quarter-past") << qint64(kWholeSecond) << qint64(250'000'000) << 750 + after;
    QTest::newRow("part-of-a-millisecond-left-rounds-up") << qint64(kWholeSecond) << qint64(999'000'001) << 1 + after;
    QTest::newRow("a-nanosecond-before-the-boundary") << qint64(kWholeSecond) << qint64(999'999'999) << 1 + after;
    QTest::newRow("the-epoch") << qint64(0) << qint64(0) << 1000 + after;
    QTest::newRow("before-the-epoch-counts-to-its-boundary") << qint64(-2) << qint64(300'000'000) << 700 + after;
}

// The tick lands kTickAfterSecondMs past the next boundary, never before it.
void TestTickAiming::delayToNextSecond()
{
    QFETCH(qint64, seconds);
    QFETCH(qint64, nanoseconds);
    QFETCH(int, delay);

    QCOMPARE(DelayToNextSecond(At(seconds, nanoseconds)), delay);
}

QTEST_APPLESS_MAIN(TestTickAiming)
#include "tst_TickAiming.moc"
