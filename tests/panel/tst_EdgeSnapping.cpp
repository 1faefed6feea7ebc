// SPDX-License-Identifier: MIT
#include "EdgeSnapping.h"

#include <QtTest>

namespace {

// A 1024 x 768 screen with a 28-pixel taskbar at the bottom.
constexpr Rect kWorkArea{0, 0, 1024, 740};

// An unfolded panel with its top left corner at the given place. It is 184 wide and 260 high, the
// numbers the rows below write out.
Rect PanelAt(int left, int top)
{
    return Rect{left, top, left + kNormalWidth, top + kPanelHeight};
}

Rect Shifted(const Rect& rect, int dx, int dy)
{
    return Rect{rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy};
}

// Rectangles travel through the data columns as lists in this order, so one compare checks all
// four edges.
QList<int> Edges(const Rect& r)
{
    return {r.Left, r.Top, r.Right, r.Bottom};
}

// The order is left, right, top, bottom, unlike the left, top, right, bottom of Edges. MakeOffsets
// reads the same order, so the two must change together.
QList<int> Offsets(const SnapOffsets& o)
{
    return {o.SnapOffsetLeft, o.SnapOffsetRight, o.SnapOffsetTop, o.SnapOffsetBottom};
}

SnapOffsets MakeOffsets(const QList<int>& o)
{
    return SnapOffsets{o[0], o[1], o[2], o[3]};
}

}  // namespace

// Checks how the panel sticks to work area edges while dragged and how it is kept within reach on
// the monitors. The rows fix one snapping rule: a proposed edge up to 15 pixels from its work area
// edge adds that distance to the offset kept for the side. While the sum is within 15 the edge
// sticks; from 16 on the panel is put at the edge plus the sum. An edge proposed 16 or more away
// stays where it is and clears its offset.
class TestEdgeSnapping : public QObject {
    Q_OBJECT
private slots:
    void oneProposal_data();
    void oneProposal();
    void dragSequence_data();
    void dragSequence();
    void edgesOfTheMonitorsWorkArea_data();
    void edgesOfTheMonitorsWorkArea();
    void savedPositionBroughtOntoAMonitor_data();
    void savedPositionBroughtOntoAMonitor();
    void grabAreaKeptOnAMonitor_data();
    void grabAreaKeptOnAMonitor();
};

void TestEdgeSnapping::oneProposal_data()
{
    QTest::addColumn<QList<int>>("offsetsBefore");  // left, right, top, bottom
    QTest::addColumn<QList<int>>("proposed");       // left, top, right, bottom
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<QList<int>>("offsetsAfter");

    const QList<int> none{0, 0, 0, 0};
    QTest::newRow("left-10-jumps-to-0") << none << Edges(PanelAt(10, 100)) << Edges(PanelAt(0, 100))
                                        << QList<int>{10, 0, 0, 0};
    QTest::newRow("left-15-is-near") << none << Edges(PanelAt(15, 100)) << Edges(PanelAt(0, 100))
                                     << QList<int>{15, 0, 0, 0};
    QTest::newRow("left-minus-15-is-near") << none << Edges(PanelAt(-15, 100)) << Edges(PanelAt(0, 100))
                                           << QList<int>{-15, 0, 0, 0};
    // With the 15-pixel rows above, this fixes the limit: 16 is the first distance that does not
    // stick.
    QTest::newRow("left-16-is-free") << none << Edges(PanelAt(16, 100)) << Edges(PanelAt(16, 100)) << none;
    // The right edge is at 584 and the bottom at 460, so no side is near its work area edge and
    // all four old offsets must go to zero.
    QTest::newRow("far-edge-resets-its-offset") << QList<int>{12, -3, 4, 9} << Edges(PanelAt(400, 200))
                                                << Edges(PanelAt(400, 200)) << none;
    // 10 kept plus 5 proposed makes 15, which still holds. One pixel more in the next row makes
    // 16, and the panel lands at 16, not at the proposed 6, which gives back the distance moved
    // while it was held.
    QTest::newRow("kept-offset-holds-next-move") << QList<int>{10, 0, 0, 0} << Edges(PanelAt(5, 100))
                                                 << Edges(PanelAt(0, 100)) << QList<int>{15, 0, 0, 0};
    QTest::newRow("kept-offset-lets-go-next-move") << QList<int>{10, 0, 0, 0} << Edges(PanelAt(6, 100))
                                                   << Edges(PanelAt(16, 100)) << QList<int>{16, 0, 0, 0};
    QTest::newRow("top-3-jumps-to-0") << none << Edges(PanelAt(300, 3)) << Edges(PanelAt(300, 0))
                                      << QList<int>{0, 0, 3, 0};
    // The right edge is proposed at 1014, 10 short of 1024, hence the offset of -10. Offsets are
    // proposed minus work area edge, so past the right or bottom edge they are positive.
    QTest::newRow("right-near-work-area") << none << Edges(PanelAt(1024 - 184 - 10, 100))
                                          << Edges(PanelAt(1024 - 184, 100)) << QList<int>{0, -10, 0, 0};
    QTest::newRow("right-16-past-is-free") << none << Edges(PanelAt(1024 - 184 + 16, 100))
                                           << Edges(PanelAt(1024 - 184 + 16, 100)) << none;
    // 10 kept plus 6 past the edge makes 16, so the right edge lands at 1040.
    QTest::newRow("right-let-go-beyond") << QList<int>{0, 10, 0, 0} << Edges(PanelAt(1024 - 184 + 6, 100))
                                         << Edges(PanelAt(1024 - 184 + 16, 100)) << QList<int>{0, 16, 0, 0};
    QTest::newRow("bottom-sticks-to-taskbar") << none << Edges(PanelAt(300, 740 - 260 - 12))
                                              << Edges(PanelAt(300, 740 - 260)) << QList<int>{0, 0, 0, -12};
    // The bottom edge is at 758, only 10 from the screen's 768 but 18 from the work area's 740,
    // and the work area is what counts.
    QTest::newRow("bottom-near-screen-edge-not-work-area") << none << Edges(PanelAt(300, 768 - 260 - 10))
                                                          << Edges(PanelAt(300, 768 - 260 - 10)) << none;
    // Both axes can stick in one call, each with its own offset: left is at -7 and the bottom at
    // 745, 5 past 740.
    QTest::newRow("corner-left-and-bottom") << none << Edges(PanelAt(-7, 740 - 260 + 5))
                                            << Edges(PanelAt(0, 740 - 260)) << QList<int>{-7, 0, 0, 5};
}

void TestEdgeSnapping::oneProposal()
{
    QFETCH(QList<int>, offsetsBefore);
    QFETCH(QList<int>, proposed);
    QFETCH(QList<int>, expected);
    QFETCH(QList<int>, offsetsAfter);

    SnapOffsets offsets = MakeOffsets(offsetsBefore);
    Rect rect{proposed[0], proposed[1], proposed[2], proposed[3]};
    StickToEdges(rect, kWorkArea, offsets);

    QCOMPARE(Edges(rect), expected);
    QCOMPARE(Offsets(offsets), offsetsAfter);
    // Sticking must move the whole rectangle; pulling one edge without its opposite would change
    // the size.
    QCOMPARE(rect.Width(), kNormalWidth);
    QCOMPARE(rect.Height(), kPanelHeight);
}

void TestEdgeSnapping::dragSequence_data()
{
    QTest::addColumn<int>("startLeft");
    QTest::addColumn<QList<int>>("pointerSteps");  // horizontal movement before each proposal
    QTest::addColumn<QList<int>>("acceptedLefts");
    QTest::addColumn<int>("finalOffset");

    // The proposals are 10, 4 and 2, as each step starts from the accepted 0. The kept offset
    // grows to 10, 14 and 16, and the last lets go.
    QTest::newRow("hold-4-more-then-let-go-at-16") << 10 << QList<int>{0, 4, 2} << QList<int>{0, 0, 16} << 16;
    // The offset runs 10, 0, -10, -16, so the panel stays at 0 while the pointer crosses the edge
    // and comes free on the other side.
    QTest::newRow("past-the-edge-until-minus-16") << 10 << QList<int>{0, -10, -10, -6}
                                                  << QList<int>{0, 0, 0, -16} << -16;
    // The third proposal is -16, too far to be near, so the kept offset of 0 is not added to but
    // cleared, and the panel follows the pointer from there.
    QTest::newRow("far-step-frees-at-once") << 10 << QList<int>{0, -10, -16, -1}
                                            << QList<int>{0, 0, -16, -17} << 0;
    // Letting go leaves the offset at 16. The step of -21 then proposes -5, and 16 - 5 = 11 is
    // within reach, so the edge holds again.
    QTest::newRow("let-go-edge-held-again-with-kept-offset") << 10 << QList<int>{0, 4, 2, -21}
                                                             << QList<int>{0, 0, 16, 0} << 11;
    // The step of -3 proposes 13, which is near, while 16 is still kept. The sum of 29 puts the
    // panel at 29, further out than proposed.
    QTest::newRow("let-go-edge-near-again-adds-to-kept-offset") << 10 << QList<int>{0, 4, 2, -3}
                                                                << QList<int>{0, 0, 16, 29} << 29;
}

// Each proposal is the rectangle accepted last, shifted by the pointer's
// movement since then, as the move loop makes it.
void TestEdgeSnapping::dragSequence()
{
    QFETCH(int, startLeft);
    QFETCH(QList<int>, pointerSteps);
    QFETCH(QList<int>, acceptedLefts);
    QFETCH(int, finalOffset);

    SnapOffsets offsets;
    Rect accepted = PanelAt(startLeft, 300);
    QList<int> lefts;
    // The offsets must live across the steps. Each proposal starts from the snapped rectangle, so
    // the movement made while the panel is held is remembered only in them.
    for (int step : pointerSteps) {
        Rect proposed = Shifted(accepted, step, 0);
        StickToEdges(proposed, kWorkArea, offsets);
        accepted = proposed;
        lefts << accepted.Left;
    }
    QCOMPARE(lefts, acceptedLefts);
    QCOMPARE(offsets.SnapOffsetLeft, finalOffset);
}

void TestEdgeSnapping::edgesOfTheMonitorsWorkArea_data()
{
    QTest::addColumn<QList<int>>("workArea");
    QTest::addColumn<QList<int>>("proposed");
    QTest::addColumn<QList<int>>("expected");

    // A second 1024 x 768 monitor right of the first, with its own taskbar at the bottom.
    const QList<int> right{1024, 0, 2048, 740};
    QTest::newRow("right-monitor-left-edge") << right << Edges(PanelAt(1024 + 10, 300)) << Edges(PanelAt(1024, 300));
    // Left 1012 lies on the first monitor, yet it is 12 from 1024 and sticks: nearness counts on
    // both sides of an edge.
    QTest::newRow("right-monitor-left-edge-from-outside") << right << Edges(PanelAt(1024 - 12, 300))
                                                          << Edges(PanelAt(1024, 300));
    QTest::newRow("right-monitor-right-edge") << right << Edges(PanelAt(2048 - 184 - 9, 300))
                                              << Edges(PanelAt(2048 - 184, 300));
    QTest::newRow("right-monitor-top-edge") << right << Edges(PanelAt(1500, 8)) << Edges(PanelAt(1500, 0));
    QTest::newRow("right-monitor-bottom-edge") << right << Edges(PanelAt(1500, 740 - 260 - 15))
                                               << Edges(PanelAt(1500, 740 - 260));
    QTest::newRow("right-monitor-free-in-the-middle") << right << Edges(PanelAt(1500, 300))
                                                      << Edges(PanelAt(1500, 300));
    // Taskbars at the top and at the left take their share of the work area.
    QTest::newRow("top-taskbar") << QList<int>{0, 24, 1024, 768} << Edges(PanelAt(300, 30)) << Edges(PanelAt(300, 24));
    // Left 40 is 8 pixels inside the taskbar's strip and is moved out to 48.
    QTest::newRow("left-taskbar") << QList<int>{48, 0, 1024, 768} << Edges(PanelAt(40, 300)) << Edges(PanelAt(48, 300));
    // Left 3 is near the screen's edge but 45 from the work area's, so it stays.
    QTest::newRow("left-taskbar-screen-edge-is-free") << QList<int>{48, 0, 1024, 768} << Edges(PanelAt(3, 300))
                                                      << Edges(PanelAt(3, 300));
}

void TestEdgeSnapping::edgesOfTheMonitorsWorkArea()
{
    QFETCH(QList<int>, workArea);
    QFETCH(QList<int>, proposed);
    QFETCH(QList<int>, expected);

    SnapOffsets offsets;
    Rect rect{proposed[0], proposed[1], proposed[2], proposed[3]};
    StickToEdges(rect, Rect{workArea[0], workArea[1], workArea[2], workArea[3]}, offsets);
    QCOMPARE(Edges(rect), expected);
}

void TestEdgeSnapping::savedPositionBroughtOntoAMonitor_data()
{
    QTest::addColumn<QList<int>>("saved");  // left, top
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("on-the-left-monitor-stays") << QList<int>{100, 200} << QList<int>{100, 200};
    QTest::newRow("on-the-right-monitor-stays") << QList<int>{1500, 100} << QList<int>{1500, 100};
    // 84 of the 184 columns are still on the left monitor, and that is enough to keep the saved
    // place.
    QTest::newRow("partly-off-stays") << QList<int>{-100, 200} << QList<int>{-100, 200};
    // Only the left changes, to 1864, the nearest place where the whole panel fits the right work
    // area.
    QTest::newRow("beyond-the-right-monitor") << QList<int>{3000, 200} << QList<int>{2048 - 184, 200};
    // 1200 already fits the right monitor, so only the top moves, from 900 to 480, which puts the
    // bottom on the taskbar's upper edge.
    QTest::newRow("unplugged-third-monitor-below") << QList<int>{1200, 900} << QList<int>{1200, 740 - 260};
    QTest::newRow("far-left-and-up") << QList<int>{-2000, -900} << QList<int>{0, 0};
    // Rows 0 to 767 belong to the monitor, so a panel with its top at 768 has no pixel on it and
    // is moved up.
    QTest::newRow("just-past-the-bottom") << QList<int>{100, 768} << QList<int>{100, 740 - 260};
}

// Two 1024 x 768 monitors side by side, each with a 28-pixel taskbar at the bottom.
void TestEdgeSnapping::savedPositionBroughtOntoAMonitor()
{
    QFETCH(QList<int>, saved);
    QFETCH(QList<int>, expected);

    // The two lists run in step: the same index means the same monitor in both.
    const std::vector<Rect> monitors{{0, 0, 1024, 768}, {1024, 0, 2048, 768}};
    const std::vector<Rect> workAreas{{0, 0, 1024, 740}, {1024, 0, 2048, 740}};
    const Rect placed = BringOntoMonitors(PanelAt(saved[0], saved[1]), monitors, workAreas);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE((QList<int>{placed.Left, placed.Top}), expected);
    QCOMPARE(placed.Width(), kNormalWidth);
    QCOMPARE(placed.Height(), kPanelHeight);
}

void TestEdgeSnapping::grabAreaKeptOnAMonitor_data()
{
    QTest::addColumn<bool>("folded");
    QTest::addColumn<QList<int>>("proposed");  // left, top
    QTest::addColumn<QList<int>>("expected");

    const int body = kBodyArea.Width();
    QTest::newRow("on-screen-stays") << false << QList<int>{300, 200} << QList<int>{300, 200};
    QTest::newRow("partly-off-the-left-stays") << false << QList<int>{-100, 200} << QList<int>{-100, 200};
    // Here the body's right edge is exactly at the margin, the least that may stay visible, so
    // nothing moves.
    QTest::newRow("body-just-kept-on-the-left") << false << QList<int>{kGrabMargin - body, 200}
                                                 << QList<int>{kGrabMargin - body, 200};
    // Less than the margin is left of the body, so the panel moves right just far enough to
    // restore it, not fully onto the screen.
    QTest::newRow("body-off-the-left") << false << QList<int>{-170, 200} << QList<int>{kGrabMargin - body, 200};
    // Left 2054 is past the last monitor's edge at 2048 and comes back to 2040, which leaves 8
    // columns.
    QTest::newRow("wholly-off-the-right") << false << QList<int>{2054, 200} << QList<int>{2048 - kGrabMargin, 200};
    // 24 columns are on the first monitor and the rest on the second, so the line between them is
    // no edge to be moved from.
    QTest::newRow("across-the-monitors-stays") << false << QList<int>{1000, 200} << QList<int>{1000, 200};
    QTest::newRow("below-the-bottom") << false << QList<int>{100, 770} << QList<int>{100, 768 - kGrabMargin};
    // Only 2 of the 260 rows are visible at -258; the top moves to 8 - 260 = -252.
    QTest::newRow("above-the-top") << false << QList<int>{100, -258} << QList<int>{100, kGrabMargin - kPanelHeight};
    // A folded panel's rectangle keeps its full height, but only the drag band counts: at -10 too
    // little of the band is left, although most of the rectangle is on the screen.
    QTest::newRow("folded-band-off-the-top") << true << QList<int>{100, -10}
                                             << QList<int>{100, kGrabMargin - kDragBandHeight};
    QTest::newRow("folded-band-off-the-right") << true << QList<int>{2045, 0}
                                               << QList<int>{2048 - kGrabMargin, 0};
    // 2048 - 2040 leaves exactly the 8 columns needed, so this is the last place that stays.
    QTest::newRow("folded-band-just-kept-on-the-right") << true << QList<int>{2040, 0} << QList<int>{2040, 0};
}

// Two 1024 x 768 monitors side by side: the body of an unfolded panel, the
// drag band of a folded one keeps 8 pixels on one of them both ways.
void TestEdgeSnapping::grabAreaKeptOnAMonitor()
{
    QFETCH(bool, folded);
    QFETCH(QList<int>, proposed);
    QFETCH(QList<int>, expected);

    const std::vector<Rect> monitors{{0, 0, 1024, 768}, {1024, 0, 2048, 768}};
    // The width and the grab area must follow the same fold state, since the band is made for the
    // folded width.
    const int width = folded ? kFoldedWidth : kNormalWidth;
    const Rect grabArea = folded ? kDragBand(kFoldedWidth) : kBodyArea;
    const Rect rect{proposed[0], proposed[1], proposed[0] + width, proposed[1] + kPanelHeight};
    const Rect kept = KeepGrabAreaOnMonitors(rect, grabArea, monitors);
    QCOMPARE((QList<int>{kept.Left, kept.Top}), expected);
    QCOMPARE(kept.Width(), width);
    QCOMPARE(kept.Height(), kPanelHeight);
}

// Runs without an application object, which is enough for plain rectangles; tests with widgets or
// an event loop need another main.
QTEST_APPLESS_MAIN(TestEdgeSnapping)
#include "tst_EdgeSnapping.moc"
