// SPDX-License-Identifier: MIT
#include "HitRegions.h"
#include "PanelGeometry.h"

#include <QtTest>

// Pins the panel's hit testing to the pixel: what a mouse release hits, whether a press starts
// moving the window, and what a drop lands on. The functions under test take the point, the panel
// width and the folded flag as arguments, so no window is created. A data function fills the table
// for the test of the same name, which runs once for a row. The two enums are declared as
// metatypes because table columns store their values as QVariant. The three tests overlap on
// purpose: the same point can give different answers to a release, a press and a drop.
Q_DECLARE_METATYPE(RegionKind)
Q_DECLARE_METATYPE(DropKind)

class TestHitRegions : public QObject {
    Q_OBJECT
private slots:
    void releaseRegions_data();
    void releaseRegions();
    void pressStartsMove_data();
    void pressStartsMove();
    void dropSpots_data();
    void dropSpots();
};

// Edges are tested in pairs, one point on the last pixel of a region and one just beyond it.
// Regions without a number of their own expect kNoIndex.
void TestHitRegions::releaseRegions_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("folded");
    QTest::addColumn<RegionKind>("kind");
    QTest::addColumn<int>("index");

    const int w = kNormalWidth;
    QTest::newRow("first-tab-top-left") << 10 << 30 << w << false << RegionKind::Tab << 0;
    // Tab edges are inclusive here: the first tab covers x 10 to 150 and y 30 to 55. The next
    // starts at y 60, which leaves rows 56 to 59 as a gap.
    QTest::newRow("first-tab-bottom-right-inclusive") << 150 << 55 << w << false << RegionKind::Tab << 0;
    QTest::newRow("gap-after-first-tab-56") << 80 << 56 << w << false << RegionKind::None << kNoIndex;
    QTest::newRow("gap-after-first-tab-59") << 80 << 59 << w << false << RegionKind::None << kNoIndex;
    QTest::newRow("second-tab-60") << 80 << 60 << w << false << RegionKind::Tab << 1;
    // Tabs repeat every 30 rows, so tab 5 starts at 30 + 5 * 30 = 180 and y 205 is its last row.
    QTest::newRow("setting-tab") << 80 << 205 << w << false << RegionKind::Tab << 5;
    QTest::newRow("left-of-tabs") << 9 << 40 << w << false << RegionKind::None << kNoIndex;
    QTest::newRow("right-of-tabs") << 151 << 40 << w << false << RegionKind::None << kNoIndex;
    QTest::newRow("folded-tab-row-is-strip") << 10 << 40 << kFoldedWidth << true << RegionKind::FoldButton << kNoIndex;
    // Width and folded flag are separate arguments. The point lies on the first tab of a panel of
    // normal width, yet the flag alone must keep the tabs from being found.
    QTest::newRow("folded-tabs-not-looked-at") << 80 << 40 << kNormalWidth << true << RegionKind::None << kNoIndex;
    QTest::newRow("close-mark-corner") << 136 << 7 << w << false << RegionKind::CloseMark << kNoIndex;
    QTest::newRow("close-mark-far-corner") << 152 << 23 << w << false << RegionKind::CloseMark << kNoIndex;
    QTest::newRow("beside-close-mark") << 153 << 23 << w << false << RegionKind::None << kNoIndex;
    // From here down the strip is cut by rows: the drag band ends at 12, the fold button at 65,
    // and the three Quick buttons at 130, 195 and 260, each bottom row included.
    QTest::newRow("drag-band-12") << 170 << 12 << w << false << RegionKind::DragBand << kNoIndex;
    QTest::newRow("fold-button-13") << 170 << 13 << w << false << RegionKind::FoldButton << kNoIndex;
    QTest::newRow("fold-button-65") << 170 << 65 << w << false << RegionKind::FoldButton << kNoIndex;
    QTest::newRow("quick-1-66") << 170 << 66 << w << false << RegionKind::QuickButton << 0;
    QTest::newRow("quick-1-130") << 170 << 130 << w << false << RegionKind::QuickButton << 0;
    QTest::newRow("quick-2-131") << 170 << 131 << w << false << RegionKind::QuickButton << 1;
    QTest::newRow("quick-2-195") << 170 << 195 << w << false << RegionKind::QuickButton << 1;
    QTest::newRow("quick-3-196") << 170 << 196 << w << false << RegionKind::QuickButton << 2;
    QTest::newRow("quick-3-260") << 170 << 260 << w << false << RegionKind::QuickButton << 2;
    QTest::newRow("below-strip-261") << 170 << 261 << w << false << RegionKind::None << kNoIndex;
    QTest::newRow("strip-left-edge-162") << 162 << 100 << w << false << RegionKind::QuickButton << 0;
    QTest::newRow("left-of-strip-161") << 161 << 100 << w << false << RegionKind::None << kNoIndex;
    QTest::newRow("strip-right-edge-inclusive") << 184 << 100 << w << false << RegionKind::QuickButton << 0;
    // The strip follows the panel's right edge. On the open panel x 322 hits it, while x 170,
    // which hits it at normal width, now falls among the icons.
    QTest::newRow("open-panel-strip-moves") << 322 << 40 << kOpenWidth << false << RegionKind::FoldButton << kNoIndex;
    QTest::newRow("open-panel-old-strip-is-icon-area") << 170 << 40 << kOpenWidth << false << RegionKind::None << kNoIndex;
    QTest::newRow("folded-fold-button") << 0 << 40 << kFoldedWidth << true << RegionKind::FoldButton << kNoIndex;
    QTest::newRow("folded-quick-3") << 22 << 200 << kFoldedWidth << true << RegionKind::QuickButton << 2;
}

void TestHitRegions::releaseRegions()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, width);
    QFETCH(bool, folded);
    QFETCH(RegionKind, kind);
    QFETCH(int, index);

    const Region region = RegionAt(x, y, width, folded);
    QCOMPARE(region.Kind, kind);
    QCOMPARE(region.Index, index);
}

// A press moves the window from places that no control claims, but this is not simply the points
// where a release finds nothing, as the separator and icon area rows show.
void TestHitRegions::pressStartsMove_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("folded");
    QTest::addColumn<bool>("moves");

    const int w = kNormalWidth;
    QTest::newRow("body-left-margin") << 5 << 100 << w << false << true;
    QTest::newRow("body-right-margin") << 155 << 100 << w << false << true;
    QTest::newRow("grey-separator-160") << 160 << 100 << w << false << true;
    // A release at x 161 finds no region either, yet a press there must not start a move. The
    // movable body ends one pixel earlier, at 160.
    QTest::newRow("dark-separator-161") << 161 << 100 << w << false << false;
    QTest::newRow("tab-gap-56") << 80 << 56 << w << false << true;
    QTest::newRow("tab-gap-59") << 80 << 59 << w << false << true;
    QTest::newRow("on-tab") << 80 << 55 << w << false << false;
    QTest::newRow("on-close-mark") << 140 << 10 << w << false << false;
    QTest::newRow("title") << 60 << 15 << w << false << true;
    // The drag band moves the panel only in the folded state, as the folded row for y 12 shows.
    // Unfolded, the body and title serve for that.
    QTest::newRow("unfolded-drag-band") << 170 << 5 << w << false << false;
    QTest::newRow("icon-area") << 200 << 100 << kOpenWidth << false << false;
    QTest::newRow("folded-drag-band") << 10 << 12 << kFoldedWidth << true << true;
    QTest::newRow("folded-fold-button") << 10 << 13 << kFoldedWidth << true << false;
    QTest::newRow("folded-quick-button") << 10 << 100 << kFoldedWidth << true << false;
}

void TestHitRegions::pressStartsMove()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, width);
    QFETCH(bool, folded);
    QFETCH(bool, moves);

    QCOMPARE(StartsMove(x, y, width, folded), moves);
}

// Slots are the controls' drawn pixels, right and bottom edges excluded, and
// only on a fully open panel.
void TestHitRegions::dropSpots_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("folded");
    QTest::addColumn<DropKind>("kind");
    QTest::addColumn<int>("index");

    const int open = kOpenWidth;
    const Rect first = kIconControlRect(0);
    const Rect last = kIconControlRect(kEntriesPerPage - 1);
    QTest::newRow("first-slot-top-left") << first.Left << first.Top << open << false << DropKind::IconSlot << 0;
    // Right and Bottom are the first pixels outside the slot, unlike the inclusive edges in the
    // release rows. The last pixel inside is therefore at Right - 1 and Bottom - 1, as the last
    // slot's row uses.
    QTest::newRow("first-slot-right-edge-excluded") << first.Right << first.Top << open << false << DropKind::None << kNoIndex;
    QTest::newRow("first-slot-bottom-edge-excluded") << first.Left << first.Bottom << open << false << DropKind::None
                                                     << kNoIndex;
    QTest::newRow("last-slot-bottom-right") << last.Right - 1 << last.Bottom - 1 << open << false << DropKind::IconSlot
                                            << kEntriesPerPage - 1;
    const Rect middle = kIconControlRect(4);
    QTest::newRow("middle-slot") << middle.Left << middle.Top << open << false << DropKind::IconSlot << 4;
    // This is the same point as in the row above. One slide step short of the full width is enough
    // to make the slot refuse the drop.
    QTest::newRow("slot-place-while-sliding") << middle.Left << middle.Top << open - kSlideStep << false << DropKind::None
                                              << kNoIndex;
    // With 30 rows from tab to tab, y 100 lies in the tab that starts at 90, which is index 2.
    // Tabs take drops at normal width too, not just on the open panel.
    QTest::newRow("tab-springs") << 80 << 100 << kNormalWidth << false << DropKind::Tab << 2;
    QTest::newRow("folded-fold-button") << 10 << 40 << kFoldedWidth << true << DropKind::FoldButton << kNoIndex;
    // One row below the bottom at index 1 begins the second Quick button, whose own index is 1
    // because the fold button takes the first place in the array of bottoms.
    QTest::newRow("quick-two-first-row") << open - 1 << kStripButtonBottoms[1] + 1 << open << false << DropKind::QuickButton
                                         << 1;
    QTest::newRow("drag-band-takes-nothing") << open - 1 << 0 << open << false << DropKind::None << kNoIndex;
    // A release at this point hits the close mark, but a drop has no use for it and must report
    // nothing.
    QTest::newRow("close-mark-takes-nothing") << 140 << 10 << open << false << DropKind::None << kNoIndex;
}

void TestHitRegions::dropSpots()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, width);
    QFETCH(bool, folded);
    QFETCH(DropKind, kind);
    QFETCH(int, index);

    const DropSpot spot = DropSpotAt(x, y, width, folded);
    QCOMPARE(spot.Kind, kind);
    QCOMPARE(spot.Index, index);
}

QTEST_APPLESS_MAIN(TestHitRegions)
#include "tst_HitRegions.moc"
