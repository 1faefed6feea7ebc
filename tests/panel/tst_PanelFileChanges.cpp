// SPDX-License-Identifier: MIT
#include "ControlIds.h"
#include "Cp932.h"
#include "IconControl.h"
#include "PanelProbe.h"
#include "PanelTestSupport.h"

#include <QtTest>

#include <cstdio>

namespace {

// Checks that a running panel takes over changes made to Menu.dat and Kestrapad.ini from outside.
// ChangeFixture writes both files first and starts the panel on a given page; a test then
// replaces, rewrites or removes one of them. The panel hears of this later, so the tests poll its
// data in memory, for this long at most, and only then look at icons, tips, position and launches.
// The last test makes the change while a dialog is open, where the new content has to wait until
// the dialog closes.
constexpr int kReadTimeoutMs = 5000;
enum SettingPosition { kRegisterMenu };

// The starting state: page 0 is called Work, Quick 1 starts /opt/one and the panel stands at
// 40,30. The "edited" row below changes each of these three, so an old value can't pass for a new
// one.
const QByteArray kSettings = "[Index]\r\nName=Work,Net,No Entry3,No Entry4,No Entry5,Setting\r\n"
                             "[Quick1]\r\nFlag=ON\r\nName=One\r\nLink=/opt/one\r\n"
                             "[Position]\r\nPos_X=40\r\nPos_Y=30\r\n";
// Page 0, position 0, name, link and an empty icon field.
const QByteArray kMenu = "0,0,Editor,/usr/bin/editor,\r\n";

// As editors and sync tools write: beside the file, then renamed over it.
bool ReplaceByRename(const PanelFixture& fixture, const QString& name, const QByteArray& bytes)
{
    // The new file lies in the same folder, so the rename stays on one file system and swaps the
    // content in one step.
    const QString incoming = name + QStringLiteral(".incoming");
    // std::rename replaces an existing target on POSIX, whereas QFile::rename refuses to. The &&
    // keeps a failed write from replacing the good file.
    return fixture.WriteFile(incoming, bytes) &&
           std::rename(fixture.Path(incoming).toLocal8Bit().constData(),
                       fixture.Path(name).toLocal8Bit().constData()) == 0;
}

// Reads the panel's data, not a control, so it also works while another page or a dialog is
// showing. The result is empty when the position holds no name.
QString EntryName(const PanelWindow& panel, int page, int position)
{
    return Cp932::ToQString(PanelProbe::Data(panel).Pages[page].Entries[position].Name);
}

QString PageName(const PanelWindow& panel, int page)
{
    return Cp932::ToQString(PanelProbe::Data(panel).Pages[page].Name);
}

struct ChangeFixture : PanelFixture {
    // Returns false instead of using QVERIFY, which can only stand in a function returning void;
    // callers wrap the call in QVERIFY. Both files have to exist before Start, as they are the
    // state the changes are measured against.
    bool StartOnPage(int page)
    {
        if (!WriteFile(QStringLiteral("Kestrapad.ini"), kSettings) || !WriteFile(QStringLiteral("Menu.dat"), kMenu) ||
            !Start())
            return false;
        // A mouse release five pixels below the tab's top edge selects the page; the next line
        // confirms that it took effect.
        ReleaseAt(80, kTabRect(page).Top + 5);
        return PanelProbe::CurrentPage(Panel()) == page;
    }
};

}  // namespace

class TestPanelFileChanges : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the slot ending in _data first and then the slot of the same name once for each
    // row.
    void menuChangedElsewhereShowsOnTheOpenPage_data();
    void menuChangedElsewhereShowsOnTheOpenPage();
    void settingsChangedElsewhereShowAndThePanelStays_data();
    void settingsChangedElsewhereShowAndThePanelStays();
    void changeDuringADialogWaitsForItsClose_data();
    void changeDuringADialogWaitsForItsClose();
};

void TestPanelFileChanges::menuChangedElsewhereShowsOnTheOpenPage_data()
{
    QTest::addColumn<QByteArray>("menu");  // null: the file is removed; %1: the fixture's folder
    QTest::addColumn<QString>("tip");      // of position 0; empty: none

    // Default.bmp from the fixture's folder is the icon, because the test wants a non-null icon
    // wherever a tip is expected.
    QTest::newRow("replaced-by-rename") << QByteArray("0,0,Mail,/usr/bin/mail,%1/Default.bmp\r\n") << QStringLiteral("Mail");
    // The entry still exists, but at position 4, so position 0 has to be cleared.
    QTest::newRow("entry-moved") << QByteArray("0,4,Editor,/usr/bin/editor,\r\n") << QString();
    QTest::newRow("removed") << QByteArray() << QString();
    // Garbled bytes and a position beyond the page must leave position 0 empty, not keep the entry
    // read earlier.
    QTest::newRow("gone-bad") << QByteArray("\xff\xfe\x00garbage\r\n0,99,Far,/x,\r\n", 22) << QString();
}

// Read as at start-up: what the file no longer holds is gone from the page.
void TestPanelFileChanges::menuChangedElsewhereShowsOnTheOpenPage()
{
    QFETCH(QByteArray, menu);
    QFETCH(QString, tip);

    ChangeFixture fixture;
    QVERIFY(fixture.StartOnPage(0));
    QCOMPARE(fixture.Icon(0)->Tip(), QStringLiteral("Editor"));

    // Tests for null, not empty: a default-constructed QByteArray stands for removal.
    if (menu.isNull())
        QVERIFY(QFile::remove(fixture.Path(QStringLiteral("Menu.dat"))));
    else
        QVERIFY(ReplaceByRename(fixture, QStringLiteral("Menu.dat"),
                                QString::fromLatin1(menu).arg(fixture.Folder.path()).toLatin1()));
    // Only the data is polled. The controls are checked right after without a wait, so they have
    // to be updated together with the data.
    QTRY_COMPARE_WITH_TIMEOUT(EntryName(fixture.Panel(), 0, 0), tip, kReadTimeoutMs);
    QCOMPARE(fixture.Icon(0)->HasTip(), !tip.isEmpty());
    QCOMPARE(fixture.Icon(0)->Tip(), tip);
    QCOMPARE(fixture.Icon(0)->Icon().isNull(), tip.isEmpty());
    QVERIFY(fixture.Panel().isVisible());
}

void TestPanelFileChanges::settingsChangedElsewhereShowAndThePanelStays_data()
{
    QTest::addColumn<QByteArray>("settings");  // null: the file is removed
    QTest::addColumn<QString>("pageName");     // of page 0
    QTest::addColumn<QStringList>("quickOne"); // what Quick 1 starts

    QTest::newRow("edited") << QByteArray("[Index]\r\nName=Mine,Two,Three,Four,Five,Setting\r\n"
                                          "[Quick1]\r\nFlag=ON\r\nName=Two\r\nLink=/opt/two\r\n"
                                          "[Position]\r\nPos_X=300\r\nPos_Y=200\r\n")
                            << QStringLiteral("Mine") << QStringList{QStringLiteral("/opt/two")};
    // Without a file the page falls back to its default name, and Quick 1 has nothing to start.
    QTest::newRow("removed") << QByteArray() << QStringLiteral("No Entry1") << QStringList();
    QTest::newRow("keys-taken-out") << QByteArray("[Index]\r\n") << QStringLiteral("No Entry1") << QStringList();
}

void TestPanelFileChanges::settingsChangedElsewhereShowAndThePanelStays()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, pageName);
    QFETCH(QStringList, quickOne);

    ChangeFixture fixture;
    QVERIFY(fixture.StartOnPage(0));
    // Taken before the change: the edited file says 300,200, yet the panel must not move under the
    // user.
    const QRect where = fixture.Panel().geometry();
    QCOMPARE(PageName(fixture.Panel(), 0), QStringLiteral("Work"));

    if (settings.isNull())
        QVERIFY(QFile::remove(fixture.Path(QStringLiteral("Kestrapad.ini"))));
    else
        QVERIFY(fixture.WriteFile(QStringLiteral("Kestrapad.ini"), settings));
    QTRY_COMPARE_WITH_TIMEOUT(PageName(fixture.Panel(), 0), pageName, kReadTimeoutMs);
    // Reading the settings again must not lose the menu entries.
    QCOMPARE(EntryName(fixture.Panel(), 0, 0), QStringLiteral("Editor"));
    QCOMPARE(fixture.Panel().geometry(), where);

    // Ten pixels from the right edge and just below the first strip button, which is inside Quick
    // 1.
    fixture.ReleaseAt(PanelProbe::PanelWidth(fixture.Panel()) - 10, kStripButtonBottoms[0] + 5);
    QStringList started;
    for (const std::string& line : fixture.Fakes.Launcher.CommandLines)
        started << QString::fromStdString(line);
    QCOMPARE(started, quickOne);
}

void TestPanelFileChanges::changeDuringADialogWaitsForItsClose_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("entry");  // position 0 of page 0 afterwards, in memory and in the file

    // A cancel leaves what the other program wrote; a 登録 writes over it: the later writer wins.
    QTest::newRow("cancelled") << int(IDCANCEL) << QStringLiteral("Mail");
    // The dialog was opened on the old entry, so registering writes Editor back over Mail.
    QTest::newRow("registered") << int(IDOK) << QStringLiteral("Editor");
}

void TestPanelFileChanges::changeDuringADialogWaitsForItsClose()
{
    QFETCH(int, button);
    QFETCH(QString, entry);

    ChangeFixture fixture;
    QVERIFY(fixture.StartOnPage(kSettingPage));
    PanelWindow& panel = fixture.Panel();
    QString duringDialog;
    // Has to be set up before the click below: the dialog opens and closes within that click, as
    // the check straight after it relies on.
    WhenModalOpens([&](Dialog& dialog) {
        if (!ReplaceByRename(fixture, QStringLiteral("Menu.dat"), "0,0,Mail,/usr/bin/mail,\r\n"))
            return;
        // What SIGUSR1 asks for, at once, and what the watch hears of, later.
        panel.ReadFilesAgain();
        // Runs the event loop so that the file watch can report while the dialog is still open.
        QTest::qWait(100);
        duringDialog = EntryName(panel, 0, 0);
        QTest::mouseClick(dialog.Item(button), Qt::LeftButton);
    });
    QTest::mouseClick(fixture.Icon(kRegisterMenu), Qt::LeftButton);

    // Still the old entry, although both the direct request and the watch had their turn.
    QCOMPARE(duringDialog, QStringLiteral("Editor"));
    QTRY_COMPARE_WITH_TIMEOUT(EntryName(panel, 0, 0), entry, kReadTimeoutMs);
    // Memory and file have to agree at the end, whichever side wrote last.
    QVERIFY(fixture.ReadFile(QStringLiteral("Menu.dat")).startsWith("0,0," + entry.toLatin1() + ","));
}

QTEST_MAIN(TestPanelFileChanges)
#include "tst_PanelFileChanges.moc"
