// SPDX-License-Identifier: MIT
#include "DateText.h"

#include <QtTest>

namespace {

// Takes the calendar year and a month counted from 1, and shifts them to what std::tm holds: 2002
// and 3 become 102 and 2. The weekday is stored as given, even when it does not fit the date.
std::tm MakeTime(int year, int month, int day, int weekday, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_wday = weekday;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

}  // namespace

// Checks DateText and TimeText on one fixed moment while only the weekday changes from row to row.
class TestDateText : public QObject {
    Q_OBJECT
private slots:
    void dateAndTime_data();
    void dateAndTime();
};

void TestDateText::dateAndTime_data()
{
    QTest::addColumn<int>("weekday");
    QTest::addColumn<QString>("date");

    QTest::newRow("sunday") << 0 << "2002/03/03 SUN";
    QTest::newRow("monday-is-man") << 1 << "2002/03/03 MAN";
    QTest::newRow("tuesday") << 2 << "2002/03/03 TUE";
    QTest::newRow("wednesday") << 3 << "2002/03/03 WED";
    QTest::newRow("thursday") << 4 << "2002/03/03 THU";
    QTest::newRow("friday") << 5 << "2002/03/03 FRI";
    QTest::newRow("saturday") << 6 << "2002/03/03 SAT";
    // Outside 0 to 6 the text must end at the day, without a trailing space.
    QTest::newRow("weekday-7-adds-nothing") << 7 << "2002/03/03";
    QTest::newRow("weekday-minus-1-adds-nothing") << -1 << "2002/03/03";
}

void TestDateText::dateAndTime()
{
    QFETCH(int, weekday);
    QFETCH(QString, date);

    // Minute 5 and second 9 show that single digits are padded with a zero.
    const std::tm time = MakeTime(2002, 3, 3, weekday, 21, 5, 9);
    QCOMPARE(QString::fromStdString(DateText(time)), date);
    QCOMPARE(QString::fromStdString(TimeText(time)), QStringLiteral("21:05:09"));
}

QTEST_APPLESS_MAIN(TestDateText)
#include "tst_DateText.moc"
