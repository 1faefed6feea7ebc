// SPDX-License-Identifier: MIT
#include "EdgeSnapping.h"
#include "IconControl.h"
#include "PanelProbe.h"
#include "PanelTestSupport.h"
#include "SettingsFile.h"
#include "SystemColors.h"

#include <QDir>
#include <QResizeEvent>
#include <QScreen>
#include <QtTest>

namespace {

// The widths the window was given, in order.
class WidthRecorder : public QObject {
public:
    // The filter counts from its construction on, so a test builds the recorder after any setup
    // clicks whose widths it does not want. Declared after the fixture, it is also destroyed
    // before the window it watches.
    explicit WidthRecorder(QWidget& window) { window.installEventFilter(this); }
    QList<int> Widths;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The filter sees the event ahead of the window, and size() is already the new size.
        if (event->type() == QEvent::Resize)
            Widths << static_cast<QResizeEvent*>(event)->size().width();
        // False passes the event on to the window; true would swallow the resize and change the
        // behaviour under test.
        return false;
    }
};

// Each list leaves out the width the panel starts from and ends with the one it settles at.
// Opening goes from 184 to 344 in five steps of 32 (184 + 32 = 216), closing takes the same steps
// back.
const QList<int> kOpening{216, 248, 280, 312, 344};
const QList<int> kClosing{312, 280, 248, 216, 184};
// Folding takes six steps of 27: 184 - 27 = 157, and so on down to 22. Unfolding climbs from 22 by
// the same 27 to 184.
const QList<int> kFolding{157, 130, 103, 76, 49, 22};
const QList<int> kUnfolding{49, 76, 103, 130, 157, 184};

int TabY(int page)
{
    // Ten pixels below the tab's upper edge, so the point lies on the tab and not in the gap
    // before it. Pages count from 0.
    return kTabRect(page).Top + 10;
}

constexpr int kTabX = 80;
// A row on the fold button. The button sits in the strip at the panel's right edge, so its x
// depends on the width: kNormalWidth - 10 or kOpenWidth - 10, and 10 when only the strip is left.
constexpr int kFoldY = 40;

// Quick 2 has a link like the others but Flag=OFF, so a release on it must start nothing. Quick 1
// carries an argument, which has to reach the launcher unchanged.
const QByteArray kQuickSettings = "[Quick1]\r\nFlag=ON\r\nName=One\r\nLink=/opt/tools/one --first\r\n"
                                  "[Quick2]\r\nFlag=OFF\r\nName=Two\r\nLink=/opt/tools/two\r\n"
                                  "[Quick3]\r\nFlag=ON\r\nName=Three\r\nLink=three\r\n";

}  // namespace

// Sends mouse and key events to a real panel and reads the outcome from its widths, its probed
// state, its pixels and the fake launcher and dialogs. Each test builds its own PanelFixture, so
// panels share nothing; the working directory and PanelSnapOffsets belong to the whole process and
// do outlast a panel.
class TestPanelPointer : public QObject {
    Q_OBJECT
private slots:
    void tabOpensItsPage();
    void sameTabClosesAndKeepsThePage();
    void otherTabClosesThenOpens();
    void foldButtonWhileOpenClosesThenFolds();
    void foldButtonUnfolds();
    void releaseInGapOrDragBandDoesNothing();
    void quickButtons_data();
    void quickButtons();
    void closeMarkSavesThePositionAndEnds();
    void closeMarkReportsAFailedSave();
    void movingSticksToTheWorkArea();
    void pressDragsOnlyFromTheBody_data();
    void pressDragsOnlyFromTheBody();
    void instantDragMoves();
    void releaseOutsideThePanelDoesNothing_data();
    void releaseOutsideThePanelDoesNothing();
    void releaseAwayFromAnIconActsWhereItHappens_data();
    void releaseAwayFromAnIconActsWhereItHappens();
    void keysAndCloseRequestsDoNothing();
};

void TestPanelPointer::tabOpensItsPage()
{
    PanelFixture fixture;
    QVERIFY(fixture.Start());
    WidthRecorder recorder(fixture.Panel());
    fixture.ReleaseAt(kTabX, TabY(1));

    // Compared as soon as ReleaseAt returns, with no further wait: the whole run of widths must be
    // through by then. A skipped, repeated or extra step fails the comparison.
    QCOMPARE(recorder.Widths, kOpening);
    QCOMPARE(PanelProbe::CurrentPage(fixture.Panel()), 1);
    QCOMPARE(PanelProbe::PanelWidth(fixture.Panel()), kOpenWidth);
    QCOMPARE(fixture.Panel().width(), kOpenWidth);
    // The final repaint draws the strip at the new right edge.
    QTRY_VERIFY(SameColor(fixture.Image().pixelColor(kOpenWidth - 10, 5), GetSysColor(SysColor::ActiveCaption)));
}

void TestPanelPointer::sameTabClosesAndKeepsThePage()
{
    PanelFixture fixture;
    QVERIFY(fixture.Start());
    fixture.ReleaseAt(kTabX, TabY(1));
    // Installed after the first release, so the opening widths are not in the list.
    WidthRecorder recorder(fixture.Panel());
    fixture.ReleaseAt(kTabX, TabY(1));

    QCOMPARE(recorder.Widths, kClosing);
    // Closing changes the width but not the current page. Page and open state are therefore
    // separate, and the page number alone does not tell whether the area is open.
    QCOMPARE(PanelProbe::CurrentPage(fixture.Panel()), 1);
    QCOMPARE(PanelProbe::PanelWidth(fixture.Panel()), kNormalWidth);

    // Closed again: the next tab opens, it does not close.
    recorder.Widths.clear();
    fixture.ReleaseAt(kTabX, TabY(1));
    QCOMPARE(recorder.Widths, kOpening);
}

void TestPanelPointer::otherTabClosesThenOpens()
{
    PanelFixture fixture;
    QVERIFY(fixture.Start());
    fixture.ReleaseAt(kTabX, TabY(1));
    WidthRecorder recorder(fixture.Panel());
    fixture.ReleaseAt(kTabX, TabY(3));

    // The panel closes fully to 184 before it opens for the new page: ten resizes, not a swap of
    // pages at full width.
    QCOMPARE(recorder.Widths, kClosing + kOpening);
    QCOMPARE(PanelProbe::CurrentPage(fixture.Panel()), 3);
    QCOMPARE(PanelProbe::PanelWidth(fixture.Panel()), kOpenWidth);
}

void TestPanelPointer::foldButtonWhileOpenClosesThenFolds()
{
    PanelFixture fixture;
    QVERIFY(fixture.Start());
    fixture.ReleaseAt(kTabX, TabY(1));
    WidthRecorder recorder(fixture.Panel());
    // With the area open the strip has moved out with the right edge, so the button is at x = 344
    // - 10 = 334.
    fixture.ReleaseAt(kOpenWidth - 10, kFoldY);

    // Eleven widths in one go: 344 down to 184 in steps of 32, then on to 22 in steps of 27.
    QCOMPARE(recorder.Widths, kClosing + kFolding);
    // Unlike a plain close, folding forgets the page: -1 stands for no page.
    QCOMPARE(PanelProbe::CurrentPage(fixture.Panel()), -1);
    QCOMPARE(PanelProbe::Folded(fixture.Panel()), 1);
    QCOMPARE(PanelProbe::PanelWidth(fixture.Panel()), kFoldedWidth);
    // Folded: the strip and the picture's leftmost columns, no body.
    QTRY_VERIFY(SameColor(fixture.Image().pixelColor(10, 5), GetSysColor(SysColor::ActiveCaption)));
    QCOMPARE(fixture.Image().width(), kFoldedWidth);

    // The area is closed now: a tab released after unfolding opens it again.
    fixture.ReleaseAt(10, kFoldY);
    // Cleared after the unfolding release, so that only the tab's own widths are compared.
    recorder.Widths.clear();
    fixture.ReleaseAt(kTabX, TabY(1));
    QCOMPARE(recorder.Widths, kOpening);
}

void TestPanelPointer::foldButtonUnfolds()
{
    PanelFixture fixture;
    QVERIFY(fixture.Start());
    WidthRecorder recorder(fixture.Panel());
    // Row 65 is the button's last: row 66 already belongs to the first quick button, as the
    // quickButtons rows show.
    fixture.ReleaseAt(kNormalWidth - 10, 65);
    QCOMPARE(recorder.Widths, kFolding);
    QCOMPARE(PanelProbe::CurrentPage(fixture.Panel()), -1);

    recorder.Widths.clear();
    // The other end of the button, row 13, this time on the folded panel, where x = 10 lies within
    // the 22 pixels that remain.
    fixture.ReleaseAt(10, 13);
    QCOMPARE(recorder.Widths, kUnfolding);
    QCOMPARE(PanelProbe::Folded(fixture.Panel()), 0);
    QCOMPARE(PanelProbe::PanelWidth(fixture.Panel()), kNormalWidth);
    // The separator belongs to the body, so its colour shows that the body is painted again. The
    // check polls because painting may come after the last resize.
    QTRY_VERIFY(SameColor(fixture.Image().pixelColor(kDarkSeparatorX, 100), GetSysColor(SysColor::DarkShadow3D)));
}

void TestPanelPointer::releaseInGapOrDragBandDoesNothing()
{
    PanelFixture fixture;
    QVERIFY(fixture.Start());
    WidthRecorder recorder(fixture.Panel());
    // Three places that are no button: the gap between two tabs, the strip at the drag band's
    // height, and the body's margin left of the tabs.
    fixture.ReleaseAt(kTabX, 57);
    fixture.ReleaseAt(kNormalWidth - 10, kDragBandHeight);
    fixture.ReleaseAt(5, 100);
    QVERIFY(recorder.Widths.isEmpty());
    QCOMPARE(PanelProbe::CurrentPage(fixture.Panel()), -1);
    QVERIFY(fixture.Fakes.Launcher.CommandLines.empty());
}

void TestPanelPointer::quickButtons_data()
{
    QTest::addColumn<bool>("folded");
    QTest::addColumn<int>("y");
    QTest::addColumn<QStringList>("started");

    const QStringList none;
    const QStringList one{QStringLiteral("/opt/tools/one --first")};
    const QStringList three{QStringLiteral("three")};
    // The strip keeps its rows when the panel folds, so the same y values must give the same
    // result in both states.
    for (const bool folded : {false, true}) {
        const QByteArray state = folded ? "folded-" : "unfolded-";
        // The rows test the borders between buttons: 66 and 130 both start Quick 1, while 131, one
        // pixel further down, is Quick 2's and starts nothing.
        QTest::newRow(state + "row-66-quick-1") << folded << 66 << one;
        QTest::newRow(state + "row-130-quick-1") << folded << 130 << one;
        QTest::newRow(state + "row-131-unregistered-quick-2") << folded << 131 << none;
        QTest::newRow(state + "row-196-quick-3") << folded << 196 << three;
        QTest::newRow(state + "row-259-quick-3") << folded << 259 << three;
    }
}

// Quick entries start in the launch folder.
void TestPanelPointer::quickButtons()
{
    QFETCH(bool, folded);
    QFETCH(int, y);
    QFETCH(QStringList, started);

    PanelFixture fixture;
    // Written before Start, so that the panel finds the entries when it comes up.
    QVERIFY(fixture.WriteFile(QStringLiteral("Kestrapad.ini"), kQuickSettings));
    QVERIFY(fixture.Start());
    if (folded)
        fixture.ReleaseAt(kNormalWidth - 10, kFoldY);
    // Taken from the current width, since the strip follows the right edge: 184 - 10 = 174
    // unfolded, 22 - 10 = 12 folded.
    const int stripX = PanelProbe::PanelWidth(fixture.Panel()) - 10;
    // Read anew for each row, because a launch in an earlier row has changed the directory of the
    // whole test process.
    const QString cwd = QDir::currentPath();
    fixture.ReleaseAt(stripX, y);
    // A release that starts nothing must leave the directory alone. The canonical path is needed
    // because the temporary folder may be reached through a symbolic link, which the current path
    // would show resolved.
    const QString expectedCwd = started.isEmpty() ? cwd : QDir(fixture.Path(kLaunchFolderName)).canonicalPath();

    QStringList launched;
    for (const std::string& line : fixture.Fakes.Launcher.CommandLines)
        launched << QString::fromStdString(line);
    // Comparing whole lists also catches an entry that is started twice.
    QCOMPARE(launched, started);
    QCOMPARE(QDir::currentPath(), expectedCwd);
    QCOMPARE(PanelProbe::Folded(fixture.Panel()), folded ? 1 : 0);
}

void TestPanelPointer::closeMarkSavesThePositionAndEnds()
{
    PanelFixture fixture;
    QVERIFY(fixture.Start());
    // A position other than the (0, 0) the panel starts at, so the saved numbers can only come
    // from the move.
    fixture.Panel().MoveWindow(QRect(70, 90, kNormalWidth, kPanelHeight), false);
    QCOMPARE(fixture.Panel().WindowRect().topLeft(), QPoint(70, 90));
    // The mark's lower left corner: the row numbered Bottom has to count as part of the mark.
    fixture.ReleaseAt(kCloseMark.Left, kCloseMark.Bottom);

    const QByteArray settings = fixture.ReadFile(QStringLiteral("Kestrapad.ini"));
    // The bytes are compared as written, so section name, key order and CRLF line ends all matter.
    QVERIFY2(settings.contains("[Position]\r\nPos_X=70\r\nPos_Y=90\r\n"), settings.constData());
    QCOMPARE(fixture.Panel().result(), IDOK);
    QVERIFY(!fixture.Panel().isVisible());
    QVERIFY(fixture.Fakes.Dialogs.Errors.isEmpty());
}

// A settings file that cannot be replaced (a folder in its place) is named
// in the report, and the panel still closes.
void TestPanelPointer::closeMarkReportsAFailedSave()
{
    PanelFixture fixture;
    // Created before Start, so the name is already taken by a folder when the panel comes to save.
    QVERIFY(QDir(fixture.Folder.path()).mkdir(QStringLiteral("Kestrapad.ini")));
    QVERIFY(fixture.Start());
    fixture.ReleaseAt(140, 10);

    // Exactly one report. This check also has to come before front(), which needs a list that is
    // not empty.
    QCOMPARE(fixture.Fakes.Dialogs.Errors.size(), 1);
    QVERIFY2(fixture.Fakes.Dialogs.Errors.front().contains(fixture.Path(QStringLiteral("Kestrapad.ini"))),
             qPrintable(fixture.Fakes.Dialogs.Errors.front()));
    QCOMPARE(fixture.Panel().result(), IDOK);
    QVERIFY(!fixture.Panel().isVisible());
}

// QRect's right() is inclusive; the sticking works on exclusive edges.
void TestPanelPointer::movingSticksToTheWorkArea()
{
    PanelFixture fixture;
    QVERIFY(fixture.Start());
    const QRect area = fixture.Panel().screen()->availableGeometry();

    // Ten pixels from the left edge is near enough to stick. The expected x of 0 assumes a screen
    // whose work area begins at 0.
    QRect nearLeft(10, 100, kNormalWidth, kPanelHeight);
    PanelProbe::Moving(fixture.Panel(), nearLeft);
    QCOMPARE(nearLeft, QRect(0, 100, kNormalWidth, kPanelHeight));
    // The offset records how far the rectangle was pulled: from x = 10 to 0, so 10.
    QCOMPARE(PanelSnapOffsets.SnapOffsetLeft, 10);

    // One past the last column: for an area from 0 with a width of 1920 this is 1920, while
    // right() gives 1919.
    const int exclusiveRight = area.left() + area.width();
    // The right edge lies 15 pixels beyond the area, the largest distance tested that still
    // sticks; pastRight, at 16, stays where it is.
    QRect nearRight(exclusiveRight - kNormalWidth + 15, 100, kNormalWidth, kPanelHeight);
    PanelProbe::Moving(fixture.Panel(), nearRight);
    QCOMPARE(nearRight, QRect(exclusiveRight - kNormalWidth, 100, kNormalWidth, kPanelHeight));
    QCOMPARE(PanelSnapOffsets.SnapOffsetRight, 15);
    // The second call has dropped the 10 that the first one left for the other side.
    QCOMPARE(PanelSnapOffsets.SnapOffsetLeft, 0);

    QRect pastRight(exclusiveRight - kNormalWidth + 16, 100, kNormalWidth, kPanelHeight);
    // The offsets live on between calls, so the 15 from the last rectangle is cleared; this one is
    // to be judged by its own position alone.
    PanelSnapOffsets = SnapOffsets();
    PanelProbe::Moving(fixture.Panel(), pastRight);
    QCOMPARE(pastRight.x(), exclusiveRight - kNormalWidth + 16);
}

void TestPanelPointer::pressDragsOnlyFromTheBody_data()
{
    QTest::addColumn<bool>("folded");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<bool>("moves");

    QTest::newRow("body-margin") << false << QPoint(5, 100) << true;
    QTest::newRow("between-tabs") << false << QPoint(kTabX, 57) << true;
    QTest::newRow("on-tab") << false << QPoint(kTabX, TabY(0)) << false;
    QTest::newRow("close-mark") << false << QPoint(140, 10) << false;
    // The same band at the top of the strip gives opposite results: unfolded it does not drag, but
    // folded, with no body left to take hold of, it does.
    QTest::newRow("unfolded-drag-band") << false << QPoint(kNormalWidth - 10, 5) << false;
    QTest::newRow("folded-drag-band") << true << QPoint(10, 5) << true;
    QTest::newRow("folded-quick-button") << true << QPoint(10, 100) << false;
}

// The move loop follows the pointer from the press until the release; 30
// and 40 pixels keep the edges free of the screen's edges.
void TestPanelPointer::pressDragsOnlyFromTheBody()
{
    QFETCH(bool, folded);
    QFETCH(QPoint, press);
    QFETCH(bool, moves);

    PanelFixture fixture;
    QVERIFY(fixture.Start());
    if (folded)
        fixture.ReleaseAt(kNormalWidth - 10, kFoldY);
    PanelWindow& panel = fixture.Panel();
    const QPoint start = panel.WindowRect().topLeft();
    const QPoint drag(30, 40);
    QWindow* window = panel.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, press);
    QCoreApplication::processEvents();
    QTest::mouseMove(window, press + drag);
    // The pointer stays where it went, wherever the window now is.
    const QPoint pointer = start + press + drag;
    // The release is given relative to the window's present corner. For a press at (5, 100) that
    // is (5, 100) again if the window followed the drag, or (35, 140) if it stayed.
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, pointer - panel.WindowRect().topLeft());
    QCoreApplication::processEvents();
    QCOMPARE(panel.WindowRect().topLeft(), moves ? start + drag : start);
}

// Press, move and release handled in one go: the move loop has started
// from the press, so the release ends a move and is taken for no click.
void TestPanelPointer::instantDragMoves()
{
    PanelFixture fixture;
    QVERIFY(fixture.Start());
    PanelWindow& panel = fixture.Panel();
    const QPoint start = panel.WindowRect().topLeft();
    const QPoint press(5, kTabRect(2).Top + 5);  // left of the third tab
    // 5 + 75 = 80, so measured from where the window stood at the press, the pointer ends at
    // kTabX.
    const QPoint drag(kTabX - 5, 0);             // ends over that tab
    QWindow* window = panel.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, press);
    QTest::mouseMove(window, press + drag);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + press + drag - panel.WindowRect().topLeft());
    QCoreApplication::processEvents();
    QCOMPARE(panel.WindowRect().topLeft(), start + drag);
    // Had the release been taken for a click on the third tab, the page would now be 2.
    QCOMPARE(PanelProbe::CurrentPage(panel), -1);
}

void TestPanelPointer::releaseOutsideThePanelDoesNothing_data()
{
    QTest::addColumn<bool>("folded");
    QTest::addColumn<QPoint>("offset");  // from the strip's right edge at Quick 1's height
    for (const bool folded : {false, true}) {
        const QByteArray state = folded ? "folded-" : "unfolded-";
        // Columns run from 0 to width - 1, so x = width is the first one outside.
        QTest::newRow(state + "just-right-of-the-strip") << folded << QPoint(0, 0);
        QTest::newRow(state + "over-the-desktop") << folded << QPoint(120, 0);
        // Added to a start of (width, 100), this gives (width - 10, kPanelHeight): still in the
        // strip's columns, but on the first row below the panel.
        QTest::newRow(state + "just-below-quick-3") << folded << QPoint(-10, kPanelHeight - 100);
    }
}

// Qt's implicit grab brings the panel releases that happen off it; with no
// grab on the designed platform they reach another window and do nothing.
void TestPanelPointer::releaseOutsideThePanelDoesNothing()
{
    QFETCH(bool, folded);
    QFETCH(QPoint, offset);

    PanelFixture fixture;
    QVERIFY(fixture.WriteFile(QStringLiteral("Kestrapad.ini"), kQuickSettings));
    QVERIFY(fixture.Start());
    if (folded)
        fixture.ReleaseAt(kNormalWidth - 10, kFoldY);
    const int width = PanelProbe::PanelWidth(fixture.Panel());
    // The press is on Quick 1, so a panel that acted on the place of the press instead of the
    // release would start an entry here.
    fixture.PressAt(width - 10, 100);
    // Folded, with a width of 22, the three releases fall at (22, 100), (142, 100) and (12,
    // kPanelHeight).
    fixture.ReleaseAt(width + offset.x(), 100 + offset.y());
    QVERIFY(fixture.Fakes.Launcher.CommandLines.empty());
    QCOMPARE(PanelProbe::Folded(fixture.Panel()), folded ? 1 : 0);
    QVERIFY(fixture.Panel().isVisible());
}

void TestPanelPointer::releaseAwayFromAnIconActsWhereItHappens_data()
{
    QTest::addColumn<QPoint>("release");  // panel client pixels
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("started");
    QTest::newRow("on-another-tab") << QPoint(kTabX, TabY(3)) << 3 << QStringList();
    // The page stays 0 and the area stays open: a quick button starts its entry without touching
    // the page.
    QTest::newRow("on-quick-1") << QPoint(kOpenWidth - 10, 100) << 0
                                << QStringList{QStringLiteral("/opt/tools/one --first")};
    // A negative x is no real target; it tells the test to release in the middle of the icon,
    // where it pressed.
    QTest::newRow("on-the-icon-itself") << QPoint(-1, -1) << 0 << QStringList();
}

// The icon control that took the press receives the release; the release
// acts on the panel's region under the pointer all the same.
void TestPanelPointer::releaseAwayFromAnIconActsWhereItHappens()
{
    QFETCH(QPoint, release);
    QFETCH(int, page);
    QFETCH(QStringList, started);

    PanelFixture fixture;
    QVERIFY(fixture.WriteFile(QStringLiteral("Kestrapad.ini"), kQuickSettings));
    QVERIFY(fixture.Start());
    // Page 0 is opened first, so that its icons are there to take the press.
    fixture.ReleaseAt(kTabX, TabY(0));
    QCOMPARE(PanelProbe::CurrentPage(fixture.Panel()), 0);
    IconControl* icon = fixture.Icon(4);
    const QPoint onIcon(kIconControlSize / 2, kIconControlSize / 2);
    QTest::mousePress(icon, Qt::LeftButton, Qt::NoModifier, onIcon);
    // The event goes to the icon, so the panel position is converted to the icon's own coordinates
    // by taking off its place in the panel. The result may well lie outside the icon.
    QTest::mouseRelease(icon, Qt::LeftButton, Qt::NoModifier, release.x() < 0 ? onIcon : release - icon->pos());

    QCOMPARE(PanelProbe::CurrentPage(fixture.Panel()), page);
    QCOMPARE(PanelProbe::PanelWidth(fixture.Panel()), kOpenWidth);
    QStringList launched;
    for (const std::string& line : fixture.Fakes.Launcher.CommandLines)
        launched << QString::fromStdString(line);
    QCOMPARE(launched, started);
}

// Only the close mark and an accepted session end close the panel; it is a
// frameless window above the others, owned by no window (so not Qt's
// transient tool type), with the program's icon and tooltips shown though
// it is never the active window.
void TestPanelPointer::keysAndCloseRequestsDoNothing()
{
    PanelFixture fixture;
    QVERIFY(fixture.Start());
    PanelWindow& panel = fixture.Panel();
    // Escape and Return are tried because a stock QDialog closes on Escape and may press its
    // default button on Return.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Tab, Qt::Key_F1})
        QTest::keyClick(&panel, key);
    QTest::keyClick(&panel, Qt::Key_F4, Qt::AltModifier);
    // The close request itself, whatever the platform makes of Alt+F4. close() returns false when
    // the widget has refused the event.
    QVERIFY(!panel.close());
    QCoreApplication::processEvents();

    QVERIFY(panel.isVisible());
    QCOMPARE(PanelProbe::CurrentPage(panel), -1);
    QCOMPARE(panel.WindowRect(), QRect(0, 0, kNormalWidth, kPanelHeight));
    const Qt::WindowFlags flags = panel.windowFlags();
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    // The type bits are compared as a whole: Qt::Tool and Qt::Dialog contain the Qt::Window bit,
    // so testFlag(Qt::Window) would accept them too.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(panel.testAttribute(Qt::WA_AlwaysShowToolTips));
    QVERIFY(!panel.windowIcon().isNull());
}

QTEST_MAIN(TestPanelPointer)
#include "tst_PanelPointer.moc"
