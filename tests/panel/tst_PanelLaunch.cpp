// SPDX-License-Identifier: MIT
#include "ControlIds.h"
#include "IconControl.h"
#include "LaunchFailureText.h"
#include "LaunchNote.h"
#include "PanelConversions.h"
#include "PanelProbe.h"
#include "PanelTestSupport.h"
#include "ProgramName.h"

#include <QDir>
#include <QtTest>

namespace {

// Checks what a click on an icon or quick button starts, in which working directory, and what the
// user sees when the start fails. Each test writes its files, starts the panel, selects a page by
// releasing the mouse on its tab, and clicks. Fakes stand in for the launcher and the help viewer
// and record their calls, so no real program runs; this helper turns the recorded command lines
// into Qt strings for comparison. The working directory is read from the test's own process,
// because the panel enters the folder itself.
QStringList Launched(const FakeLauncher& launcher)
{
    QStringList lines;
    for (const std::string& line : launcher.CommandLines)
        lines << QString::fromStdString(line);
    return lines;
}

// Page 0 holds a program in a folder of the test, a bare program name, a
// program in a folder that does not exist, and one at the last position.
QByteArray MenuOf(const QString& folder)
{
    const QByteArray bin = folder.toLocal8Bit() + "/bin";
    // Each line holds page, position, name, link and an empty icon field. Position 0 is filled on
    // both pages with different links, so a launch from the wrong page shows up.
    return "0,0,Tool," + bin + "/tool --flag,\r\n"
           "0,3,Bare,bare-program -x,\r\n"
           "0,8,Gone,/nonexistent-folder/app,\r\n"
           "0,14,Last," + bin + "/last,\r\n"
           "1,0,Other," + bin + "/other,\r\n";
}

}  // namespace

class TestPanelLaunch : public QObject {
    Q_OBJECT
private slots:
    void entryStartsInTheFolderOfItsLink_data();
    void entryStartsInTheFolderOfItsLink();
    void otherPageLaunchesItsOwnEntry();
    void doubleClickLaunchesOnce();
    void bareNameAfterAFolderLeavesIt();
    void backgroundIsFoundAfterALaunch();
    void settingPositionsSixToFourteenDoNothing();
    void noCurrentPageDoesNothing();
    void helpClosesThenOpensTheHelpFile();
    void failedStartShowsOneNoteByItsControl_data();
    void failedStartShowsOneNoteByItsControl();
    void noteGoesAfterItsTime();
};

void TestPanelLaunch::entryStartsInTheFolderOfItsLink_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("commandLine");  // %1: the test folder
    QTest::addColumn<QString>("workingDirectory");

    // The folder comes from the program's path alone; the argument stays in the command line but
    // plays no part in choosing the folder.
    QTest::newRow("program-in-folder") << 0 << "%1/bin/tool --flag" << "%1/bin";
    QTest::newRow("bare-name-in-launch-folder") << 3 << "bare-program -x" << "%1/launch";
    // A folder that can't be entered does not stop the start: the panel uses the launch folder
    // instead and still hands over the command line.
    QTest::newRow("missing-folder-in-launch-folder-still-starts") << 8 << "/nonexistent-folder/app" << "%1/launch";
    QTest::newRow("last-position") << 14 << "%1/bin/last" << "%1/bin";
    // A null command line means that nothing may start. The directory then stays the test folder
    // itself, not its launch subfolder.
    QTest::newRow("unregistered-position") << 1 << QString() << "%1";
}

void TestPanelLaunch::entryStartsInTheFolderOfItsLink()
{
    QFETCH(int, position);
    QFETCH(QString, commandLine);
    QFETCH(QString, workingDirectory);

    PanelFixture fixture;
    // QDir::currentPath gives the path with symbolic links resolved. A temporary folder reached
    // through a link would otherwise differ as text in the comparisons below.
    const QString folder = QDir(fixture.Folder.path()).canonicalPath();
    // The panel can only enter a folder that exists. The programs in it need not exist, as the
    // launcher is a fake.
    QVERIFY(QDir(folder).mkdir(QStringLiteral("bin")));
    QVERIFY(fixture.WriteFile(QStringLiteral("Menu.dat"), MenuOf(folder)));
    QVERIFY(fixture.Start());
    // After start-up no page is current, so one has to be selected before an icon can launch
    // anything.
    fixture.ReleaseAt(80, kTabRect(0).Top + 5);
    QCOMPARE(PanelProbe::CurrentPage(fixture.Panel()), 0);

    QTest::mouseClick(fixture.Icon(position), Qt::LeftButton);
    const QStringList expected = commandLine.isEmpty() ? QStringList() : QStringList{commandLine.arg(folder)};
    QCOMPARE(Launched(fixture.Fakes.Launcher), expected);
    // Compared for the unregistered position too, where a click must not change the directory.
    QCOMPARE(QDir::currentPath(), workingDirectory.arg(folder));
    QVERIFY(fixture.Panel().isVisible());
}

// Clicks position 0 with page 1 current: the link has to come from that page, not from position 0
// of page 0. The bin folder is not created, as only the command line matters here.
void TestPanelLaunch::otherPageLaunchesItsOwnEntry()
{
    PanelFixture fixture;
    const QString folder = QDir(fixture.Folder.path()).canonicalPath();
    QVERIFY(fixture.WriteFile(QStringLiteral("Menu.dat"), MenuOf(folder)));
    QVERIFY(fixture.Start());
    fixture.ReleaseAt(80, kTabRect(1).Top + 5);
    QTest::mouseClick(fixture.Icon(0), Qt::LeftButton);
    QCOMPARE(Launched(fixture.Fakes.Launcher), QStringList{folder + QStringLiteral("/bin/other")});
}

// Only the click is mapped, not the double click. Qt hands a widget the
// second press of a double click as a double-click event alone.
void TestPanelLaunch::doubleClickLaunchesOnce()
{
    PanelFixture fixture;
    const QString folder = QDir(fixture.Folder.path()).canonicalPath();
    QVERIFY(fixture.WriteFile(QStringLiteral("Menu.dat"), MenuOf(folder)));
    QVERIFY(fixture.Start());
    fixture.ReleaseAt(80, kTabRect(1).Top + 5);
    IconControl* icon = fixture.Icon(0);
    const QPoint centre = icon->rect().center();
    QTest::mousePress(icon, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(icon, Qt::LeftButton, Qt::NoModifier, centre);
    // Built by hand to give the exact sequence press, release, double click, release, with no
    // further press in between.
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(centre), QPointF(icon->mapToGlobal(centre)),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    QApplication::sendEvent(icon, &second);
    QTest::mouseRelease(icon, Qt::LeftButton, Qt::NoModifier, centre);
    // One entry in the list: the release that follows the double click must not count as another
    // click.
    QCOMPARE(Launched(fixture.Fakes.Launcher), QStringList{folder + QStringLiteral("/bin/other")});
}

// The folder of one launch is not where the next, folder-less one starts.
void TestPanelLaunch::bareNameAfterAFolderLeavesIt()
{
    PanelFixture fixture;
    const QString folder = QDir(fixture.Folder.path()).canonicalPath();
    QVERIFY(QDir(folder).mkdir(QStringLiteral("bin")));
    QVERIFY(fixture.WriteFile(QStringLiteral("Menu.dat"), MenuOf(folder)));
    QVERIFY(fixture.Start());
    fixture.ReleaseAt(80, kTabRect(0).Top + 5);

    QTest::mouseClick(fixture.Icon(0), Qt::LeftButton);
    QCOMPARE(QDir::currentPath(), folder + QStringLiteral("/bin"));
    // Position 3 holds the bare name. Without a change back to the launch folder it would start in
    // bin, left over from the launch before.
    QTest::mouseClick(fixture.Icon(3), Qt::LeftButton);
    QCOMPARE(QDir::currentPath(), folder + QStringLiteral("/launch"));
}

// A picture named without a folder belongs to the program's folder, not to
// the folder a launch entered.
void TestPanelLaunch::backgroundIsFoundAfterALaunch()
{
    PanelFixture fixture;
    const QString folder = QDir(fixture.Folder.path()).canonicalPath();
    QVERIFY(QDir(folder).mkdir(QStringLiteral("bin")));
    QVERIFY(fixture.WriteFile(QStringLiteral("Menu.dat"), MenuOf(folder)));
    // Turned upside down, so that a pixel tells this picture from Default.bmp, which the panel
    // would show if Other.bmp were not found.
    const QImage flipped = QImage(fixture.Path(QStringLiteral("Default.bmp"))).mirrored(false, true);
    QVERIFY(flipped.save(fixture.Path(QStringLiteral("Other.bmp")), "BMP"));
    QVERIFY(fixture.Start());
    fixture.ReleaseAt(80, kTabRect(0).Top + 5);
    QTest::mouseClick(fixture.Icon(0), Qt::LeftButton);
    // The working directory is now bin, where no Other.bmp exists; a name resolved against it
    // would fail.
    QCOMPARE(QDir::currentPath(), folder + QStringLiteral("/bin"));

    PanelProbe::Refresh(fixture.Panel(), "Other.bmp");
    // A point in the left margin, clear of tabs and text, so only the background picture shows
    // there.
    const QPoint inside(5, 100);
    // Row y of the flipped picture is row kPanelHeight - 1 - y of the original, so the expected
    // colour is taken from there.
    QVERIFY(SameColor(fixture.Image().pixelColor(inside), BackgroundPixel(inside.x(), kPanelHeight - 1 - inside.y())));
}

void TestPanelLaunch::settingPositionsSixToFourteenDoNothing()
{
    PanelFixture fixture;
    QVERIFY(fixture.WriteFile(QStringLiteral("Menu.dat"), MenuOf(fixture.Folder.path())));
    QVERIFY(fixture.Start());
    fixture.ReleaseAt(80, kTabRect(kSettingPage).Top + 5);
    QCOMPARE(PanelProbe::CurrentPage(fixture.Panel()), kSettingPage);
    const QString cwd = QDir::currentPath();

    // Sends the command ids directly, starting with the first position after the setting commands,
    // and so tests the command handling without a mouse click.
    for (int id = IDC_ICON_FIRST + kSettingCommandCount; id <= IDC_ICON_LAST; ++id)
        PanelProbe::Command(fixture.Panel(), id);
    QVERIFY(fixture.Fakes.Launcher.CommandLines.empty());
    QVERIFY(fixture.Fakes.Help.Calls.isEmpty());
    // A setting command could open a dialog instead of launching, so this is ruled out as well.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(QDir::currentPath(), cwd);
    QVERIFY(fixture.Panel().isVisible());
}

void TestPanelLaunch::noCurrentPageDoesNothing()
{
    PanelFixture fixture;
    QVERIFY(fixture.WriteFile(QStringLiteral("Menu.dat"), MenuOf(fixture.Folder.path())));
    QVERIFY(fixture.Start());
    // The precondition of the test: -1 means that no page has been selected yet. The loop then
    // sends the command of each icon position.
    QCOMPARE(PanelProbe::CurrentPage(fixture.Panel()), -1);
    for (int id = IDC_ICON_FIRST; id <= IDC_ICON_LAST; ++id)
        PanelProbe::Command(fixture.Panel(), id);
    QVERIFY(fixture.Fakes.Launcher.CommandLines.empty());
    QVERIFY(fixture.Fakes.Help.Calls.isEmpty());
}

void TestPanelLaunch::helpClosesThenOpensTheHelpFile()
{
    PanelFixture fixture;
    QVERIFY(fixture.Start());
    fixture.ReleaseAt(80, kTabRect(kSettingPage).Top + 5);
    QTest::mouseClick(fixture.Icon(5), Qt::LeftButton);
    const QString helpFile = fixture.Path(kHelpFileName);
    // The order counts: the help window is told to quit before it is shown again, both times with
    // the full path in the panel's folder.
    QCOMPARE(fixture.Fakes.Help.Calls,
             QStringList({QStringLiteral("quit:") + helpFile, QStringLiteral("show:") + helpFile}));
    // Two calls but a single owner, the panel window.
    QCOMPARE(fixture.Fakes.Help.Owners, QList<QWidget*>{&fixture.Panel()});
}

namespace {

const QByteArray kQuickOne = "[Quick1]\r\nFlag=ON\r\nName=One\r\nLink=/opt/gone/one\r\n";

// Every note of the panel, shown or not: there must never be more than one.
QList<LaunchNote*> Notes(PanelWindow& panel)
{
    // findChildren searches the whole tree and also returns hidden widgets, so a second note can't
    // go unnoticed by being hidden.
    return panel.findChildren<LaunchNote*>();
}

// The note is positioned in screen coordinates, while the button and icon rectangles are relative
// to the panel.
QRect GlobalRect(const QWidget& panel, const QRect& client)
{
    return QRect(panel.mapToGlobal(client.topLeft()), client.size());
}

}  // namespace

void TestPanelLaunch::failedStartShowsOneNoteByItsControl_data()
{
    QTest::addColumn<bool>("quick");  // Quick 1 rather than the icon at position 0 of page 0
    QTest::newRow("icon") << false;
    QTest::newRow("quick-button") << true;
}

void TestPanelLaunch::failedStartShowsOneNoteByItsControl()
{
    QFETCH(bool, quick);

    PanelFixture fixture;
    const QString folder = QDir(fixture.Folder.path()).canonicalPath();
    QVERIFY(fixture.WriteFile(QStringLiteral("Menu.dat"), MenuOf(folder)));
    QVERIFY(fixture.WriteFile(QStringLiteral("Kestrapad.ini"), kQuickOne));
    QVERIFY(fixture.Start());
    PanelWindow& panel = fixture.Panel();
    // Set after the start, so that only the clicks below fail.
    fixture.Fakes.Launcher.Succeeds = false;
    fixture.Fakes.Launcher.FailureReason = QStringLiteral("プログラムが見つかりません: No such file or directory");
    // Remembered so that the end of the test can show that the note did not take the focus.
    QWidget* focused = QApplication::focusWidget();

    // Two failures in a row: the second has to reuse the note instead of adding another.
    const auto clickTwice = [&] {
        for (int i = 0; i < 2; ++i) {
            if (quick)
                fixture.ReleaseAt(PanelProbe::PanelWidth(panel) - 10, kStripButtonBottoms[0] + 5);
            else
                QTest::mouseClick(fixture.Icon(0), Qt::LeftButton);
        }
    };
    // The quick buttons work without a current page; the icon needs page 0.
    if (!quick)
        fixture.ReleaseAt(80, kTabRect(0).Top + 5);
    clickTwice();

    const QString link = quick ? QStringLiteral("/opt/gone/one") : folder + QStringLiteral("/bin/tool --flag");
    // Both clicks reached the launcher, so the single note below is not due to a click that was
    // swallowed.
    QCOMPARE(fixture.Fakes.Launcher.CommandLines.size(), std::size_t{2});
    QCOMPARE(Notes(panel).size(), 1);
    const LaunchNote* note = Notes(panel).first();
    QVERIFY(note->isVisible());
    // Compares with the shared text function; the next line pins the visible prefix separately, so
    // a change in that function is noticed.
    QCOMPARE(note->text(), LaunchFailureText(link, fixture.Fakes.Launcher.FailureReason));
    QVERIFY(note->text().startsWith(QStringLiteral("起動できませんでした: ")));
    const QRect anchor = quick ? GlobalRect(panel, ToQRect(kQuickButtonRect(PanelProbe::PanelWidth(panel), 0)))
                               : GlobalRect(panel, fixture.Icon(0)->geometry());
    // QRect::bottom() is top + height - 1, so the + 1 gives the first row below the control. For
    // top 100 and height 36 it is 135, and the note starts at 136 plus the gap.
    QCOMPARE(note->pos(), QPoint(anchor.left(), anchor.bottom() + 1 + LaunchNote::kGapBelow));
    QVERIFY(note->windowFlags().testFlag(Qt::ToolTip));
    // The failure must not interrupt the user: no modal dialog, no change of focus, and the panel
    // stays up.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(QApplication::focusWidget(), focused);
    QVERIFY(panel.isVisible());
}

void TestPanelLaunch::noteGoesAfterItsTime()
{
    PanelFixture fixture;
    QVERIFY(fixture.WriteFile(QStringLiteral("Kestrapad.ini"), kQuickOne));
    QVERIFY(fixture.Start());
    fixture.Fakes.Launcher.Succeeds = false;
    fixture.ReleaseAt(PanelProbe::PanelWidth(fixture.Panel()) - 10, kStripButtonBottoms[0] + 5);
    QCOMPARE(Notes(fixture.Panel()).size(), 1);
    const LaunchNote* note = Notes(fixture.Panel()).first();
    QVERIFY(note->isVisible());
    // Fails at once when no timer is running, instead of after the whole wait below.
    QVERIFY2(note->RemainingMs() > 0, "the note has no time set to go");
    // Two seconds beyond the display time leave room for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!note->isVisible(), LaunchNote::kShownMs + 2000);

    // A start that succeeds must not bring the note back.
    fixture.Fakes.Launcher.Succeeds = true;
    fixture.ReleaseAt(PanelProbe::PanelWidth(fixture.Panel()) - 10, kStripButtonBottoms[0] + 5);
    QCOMPARE(fixture.Fakes.Launcher.CommandLines.size(), std::size_t{2});
    // The same pointer is read after the note has gone, so the panel has to hide its note and keep
    // it, not delete it.
    QVERIFY(!note->isVisible());
}

QTEST_MAIN(TestPanelLaunch)
#include "tst_PanelLaunch.moc"
