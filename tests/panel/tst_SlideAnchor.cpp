// SPDX-License-Identifier: MIT
#include "SlideAnchor.h"

#include <QtTest>

namespace {

// A 1280 x 800 monitor right of a 1024-pixel one, with a 30-pixel taskbar at the right.
constexpr Rect kWorkArea{1024, 0, 2274, 800};

Rect PanelAt(int left, int width)
{
    return Rect{left, 100, left + width, 100 + kPanelHeight};
}

}  // namespace

class TestSlideAnchor : public QObject {
    Q_OBJECT
private slots:
    void opening_data();
    void opening();
    void closingGivesThePlaceBack();
    void closingAfterAMove_data();
    void closingAfterAMove();
};

void TestSlideAnchor::opening_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<QList<int>>("lefts");  // at 216, 248, 280, 312, 344

    const int atTheEdge = kWorkArea.Right - kNormalWidth;
    const int lastThatFits = kWorkArea.Right - kOpenWidth;
    QTest::newRow("far-from-the-edge") << 1100 << QList<int>{1100, 1100, 1100, 1100, 1100};
    QTest::newRow("open-panel-just-fits") << lastThatFits << QList<int>(5, lastThatFits);
    QTest::newRow("one-pixel-too-far") << lastThatFits + 1
                                       << QList<int>{lastThatFits + 1 - 32, lastThatFits + 1 - 64,
                                                     lastThatFits + 1 - 96, lastThatFits + 1 - 128, lastThatFits + 1 - 160};
    QTest::newRow("held-at-the-edge") << atTheEdge
                                      << QList<int>{atTheEdge - 32, atTheEdge - 64, atTheEdge - 96, atTheEdge - 128,
                                                    atTheEdge - 160};
    QTest::newRow("on-the-left-monitor") << 900 << QList<int>(5, 900);
}

void TestSlideAnchor::opening()
{
    QFETCH(int, left);
    QFETCH(QList<int>, lefts);

    const Rect start = PanelAt(left, kNormalWidth);
    const SlideAnchor anchor = OpeningAnchor(start, kOpenWidth, kWorkArea);
    QList<int> seen;
    for (int k = 1; k <= kSlideSteps; ++k) {
        const int width = kNormalWidth + kSlideStep * k;
        seen << SlideLeft(start, width, anchor);
        QCOMPARE(SlideLeft(start, width, anchor) + width,
                 anchor == SlideAnchor::RightEdge ? start.Right : left + width);
    }
    QCOMPARE(seen, lefts);
}

// The closing keeps the anchor of its opening and ends where the panel was.
void TestSlideAnchor::closingGivesThePlaceBack()
{
    const Rect before = PanelAt(kWorkArea.Right - kNormalWidth, kNormalWidth);
    const SlideAnchor anchor = OpeningAnchor(before, kOpenWidth, kWorkArea);
    QCOMPARE(anchor, SlideAnchor::RightEdge);
    const Rect opened = PanelAt(SlideLeft(before, kOpenWidth, anchor), kOpenWidth);
    QCOMPARE(opened.Right, kWorkArea.Right);
    QCOMPARE(SlideLeft(opened, kNormalWidth, anchor), before.Left);
}

void TestSlideAnchor::closingAfterAMove_data()
{
    QTest::addColumn<int>("movedBy");  // pixels right of where the opening left the panel
    QTest::addColumn<int>("closedLeft");

    const int openedLeft = kWorkArea.Right - kOpenWidth;
    QTest::newRow("unmoved-gives-the-place-back") << 0 << kWorkArea.Right - kNormalWidth;
    QTest::newRow("carried-left-keeps-its-left") << -500 << openedLeft - 500;
    QTest::newRow("one-pixel-left-keeps-its-left") << -1 << openedLeft - 1;
}

void TestSlideAnchor::closingAfterAMove()
{
    QFETCH(int, movedBy);
    QFETCH(int, closedLeft);

    const Rect before = PanelAt(kWorkArea.Right - kNormalWidth, kNormalWidth);
    const SlideAnchor opening = OpeningAnchor(before, kOpenWidth, kWorkArea);
    const Rect opened = PanelAt(SlideLeft(before, kOpenWidth, opening), kOpenWidth);
    const Rect start = PanelAt(opened.Left + movedBy, kOpenWidth);
    const SlideAnchor closing = ClosingAnchor(start, opened, opening);
    QCOMPARE(SlideLeft(start, kNormalWidth, closing), closedLeft);
}

QTEST_APPLESS_MAIN(TestSlideAnchor)
#include "tst_SlideAnchor.moc"
