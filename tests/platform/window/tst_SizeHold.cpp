// SPDX-License-Identifier: MIT
#include "SizeHold.h"

#include <QtTest>

namespace {

// The panel's size, the only one its limits allow once a move is done.
const QSize kFixed(184, 260);
const QSize kForeign(500, 500);

// What a slide asks for on its way to kFixed: one width after another.
QList<QSize> Slide(int requests)
{
    QList<QSize> asked;
    for (int width = 1; width < requests; ++width)
        asked << QSize(width, kFixed.height());
    return asked << kFixed;
}

}  // namespace

class TestSizeHold : public QObject {
    Q_OBJECT
private slots:
    void resized_data();
    void resized();
};

void TestSizeHold::resized_data()
{
    QTest::addColumn<QList<QSize>>("asked");
    QTest::addColumn<QList<QSize>>("given");  // one after another, as a window manager resizes
    QTest::addColumn<QList<bool>>("putBack");

    const int recent = int(SizeHold::kRecentRequests);
    QTest::newRow("the-fixed-size-kept") << Slide(1) << QList<QSize>{kFixed} << QList<bool>{false};
    QTest::newRow("a-foreign-size-put-back") << Slide(1) << QList<QSize>{kForeign} << QList<bool>{true};
    QTest::newRow("late-answers-to-recent-requests-kept")
        << Slide(3) << QList<QSize>{QSize(1, 260), QSize(2, 260), kFixed} << QList<bool>{false, false, false};
    QTest::newRow("the-latest-requests-kept")
        << Slide(recent) << QList<QSize>{QSize(1, 260), QSize(recent - 1, 260)} << QList<bool>{false, false};
    QTest::newRow("a-request-older-than-the-recent-ones-put-back")
        << Slide(recent + 1) << QList<QSize>{QSize(1, 260), QSize(2, 260)} << QList<bool>{true, false};
    QTest::newRow("a-manager-that-insists-keeps-its-size")
        << Slide(1) << QList<QSize>{kForeign, kForeign, kForeign} << QList<bool>{true, false, false};
    QTest::newRow("put-back-granted-then-forced-again")
        << Slide(1) << QList<QSize>{kForeign, kFixed, kForeign} << QList<bool>{true, false, true};
    QTest::newRow("another-foreign-size-put-back-too")
        << Slide(1) << QList<QSize>{kForeign, QSize(600, 500)} << QList<bool>{true, true};
}

// A window manager that keeps resizing a window whose limits hold it at
// kFixed: each size it gives is put back or kept.
void TestSizeHold::resized()
{
    QFETCH(QList<QSize>, asked);
    QFETCH(QList<QSize>, given);
    QFETCH(QList<bool>, putBack);

    SizeHold hold;
    for (const QSize& size : asked)
        hold.Asked(size);
    QList<bool> answered;
    for (const QSize& size : given)
        answered << hold.Resized(size, kFixed, kFixed);
    QCOMPARE(answered, putBack);
}

QTEST_APPLESS_MAIN(TestSizeHold)
#include "tst_SizeHold.moc"
