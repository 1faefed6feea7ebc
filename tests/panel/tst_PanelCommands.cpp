// SPDX-License-Identifier: MIT
#include "ControlIds.h"
#include "DrawingSurface.h"
#include "FontFactory.h"
#include "IconControl.h"
#include "PanelConversions.h"
#include "PanelProbe.h"
#include "PanelTestSupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <functional>

namespace {

// Runs the Setting page's commands from the click on an icon to the files on disk. CommandFixture
// starts a panel in its own folder and opens the Setting page, where these values are the icon
// positions to click. A command opens a modal dialog, so the callback that fills it in and presses
// a button must be queued with WhenModalOpens before Run, and so must the answers of the fake
// dialogs. Afterwards the tests compare the written files, the panel's data and picture, and what
// the fakes recorded. The starting files double as the expected content wherever a command must
// not write.
enum SettingPosition { kRegisterMenu, kRegisterQuick, kEditProperties, kEndSession, kShowVersion };

// Quick 1 is registered here and Quick 2 is not, so a test can fill Quick 2 as a new entry. Page 0
// is called Work, which the menu test renames.
const QByteArray kSettings = "[Index]\r\nName=Work,Net,No Entry3,No Entry4,No Entry5,Setting\r\n"
                             "[Quick1]\r\nFlag=ON\r\nName=One\r\nLink=/opt/one\r\n";
// The fields are page, slot, name and link: Editor sits on page 0 in slot 2.
const QByteArray kMenu = "0,2,Editor,/usr/bin/editor,\r\n";

// Sends real key events to the dialog's window, which passes them to the focused field. A failed
// focus check returns from this helper, not from its caller, so the callback still goes on to
// press its button and the dialog can close.
void TypeInto(Dialog& dialog, int id, const QString& text)
{
    // The field takes the focus once the dialog's window is active; a key
    // sent before that would go elsewhere.
    dialog.activateWindow();
    dialog.FocusItem(id);
    QVERIFY2(QTest::qWaitFor([&] { return dialog.Item(id)->hasFocus(); }, 5000), "the field never took the focus");
    // The conversion to Latin-1 limits this helper to such characters. Japanese text has to be set
    // with SetItemText.
    for (const QChar c : text)
        QTest::keyClick(dialog.windowHandle(), c.toLatin1());
}

void Press(Dialog& dialog, int id)
{
    QTest::mouseClick(dialog.Item(id), Qt::LeftButton);
}

// The time line as the panel must show it on `panel`: that part of the
// picture, with the fixed time over it in `font` and the default colour.
QImage TimeLine(const QImage& panel, const QString& picturePath, const QFont& font)
{
    DibImage picture;
    // A null image stands for a picture that could not be loaded. It cannot equal the part cut
    // from the panel, so the caller's comparison fails instead of passing on nothing.
    if (picture.Load(QFile::encodeName(picturePath).constData()) != 1)
        return QImage();
    QWidget scratch;
    scratch.resize(panel.size());
    RetainedSurface reference(scratch);
    // Starting from a copy of the panel gives the reference the same size and pixel format. The
    // time already shown in it is covered by the picture part drawn next.
    reference.Image() = panel.copy();
    {
        DrawingSurface surface(reference);
        // Source and destination are the same rectangle, so the picture lands unscaled and in its
        // own place before the text goes over it.
        picture.DrawPart(surface, kTimeLine, kTimeLine);
        surface.DrawText(QStringLiteral("21:45:09"), ToQRect(kTimeLine), font, Qt::black);
    }
    return reference.Image().copy(ToQRect(kTimeLine));
}

struct CommandFixture : PanelFixture {
    // Both files must be in the folder before Start, which reads them. The result is true only if
    // the release on the tab really opened the Setting page, because Run depends on the icons
    // shown there.
    bool StartOnSettingPage()
    {
        if (!WriteFile(QStringLiteral("Kestrapad.ini"), kSettings) || !WriteFile(QStringLiteral("Menu.dat"), kMenu) ||
            !Start())
            return false;
        ReleaseAt(80, kTabRect(kSettingPage).Top + 5);
        return PanelProbe::CurrentPage(Panel()) == kSettingPage;
    }
    void Run(int position) { QTest::mouseClick(Icon(position), Qt::LeftButton); }

    // Kestrapad.ini cannot be replaced while a folder stands in its place:
    // registers Quick 1 as "Mail", "/usr/bin/mail", so the save fails.
    bool RegisterQuickOverAFolder()
    {
        // The folder must exist before the panel starts and takes the place where the settings
        // file would be. No menu file is written in this case.
        if (!QDir(Folder.path()).mkdir(QStringLiteral("Kestrapad.ini")) || !Start())
            return false;
        ReleaseAt(80, kTabRect(kSettingPage).Top + 5);
        WhenModalOpens([](Dialog& dialog) {
            dialog.SetItemText(QuickNameId(0), QStringLiteral("Mail"));
            dialog.SetItemText(QuickLinkId(0), QStringLiteral("/usr/bin/mail"));
            Press(dialog, IDOK);
        });
        Run(kRegisterQuick);
        // True means that the command was run, not that the save failed. The callers check the
        // reported error themselves.
        return true;
    }
};

}  // namespace

class TestPanelCommands : public QObject {
    Q_OBJECT
private slots:
    void cancelLeavesDataAndFiles_data();
    void cancelLeavesDataAndFiles();
    void acceptedMenuRegistrationIsSavedAndShown();
    void acceptedQuickRegistrationIsSavedAndStarts();
    void acceptedPropertiesChangeThePanelAtOnce();
    void failedSaveIsReportedAndTheEditStays();
    void failedSaveNamesTheFileOnceWithAJapaneseReason();
    void acceptedSessionEndEndsWithoutSavingThePosition();
    void versionChangesNothing();
};

void TestPanelCommands::cancelLeavesDataAndFiles_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("field");  // edited before cancelling

    // The casts are needed because a column added as int accepts only that exact type, not an
    // enum.
    QTest::newRow("menu-registration") << int(kRegisterMenu) << MenuNameId(0);
    QTest::newRow("quick-registration") << int(kRegisterQuick) << QuickNameId(1);
    QTest::newRow("properties") << int(kEditProperties) << IDC_PROP_BK_R;
}

void TestPanelCommands::cancelLeavesDataAndFiles()
{
    QFETCH(int, position);
    QFETCH(int, field);

    CommandFixture fixture;
    QVERIFY(fixture.StartOnSettingPage());
    LauncherData before;
    // The bytes are copied with memcpy, padding included, because the later memcmp looks at the
    // whole object. A member-by-member copy need not carry the padding over.
    std::memcpy(&before, &PanelProbe::Data(fixture.Panel()), sizeof before);

    bool opened = false;
    WhenModalOpens([&](Dialog& dialog) {
        opened = true;
        // The value 77 would be acceptable both as a name and as a colour component, so an edit
        // kept by mistake would not be hidden by a range check.
        dialog.SetItemText(field, QStringLiteral("77"));
        Press(dialog, IDCANCEL);
    });
    fixture.Run(position);

    // Without this check the test would pass even if the click opened no dialog, since nothing
    // would have changed then either.
    QVERIFY(opened);
    QCOMPARE(std::memcmp(&before, &PanelProbe::Data(fixture.Panel()), sizeof before), 0);
    QCOMPARE(fixture.ReadFile(QStringLiteral("Kestrapad.ini")), kSettings);
    QCOMPARE(fixture.ReadFile(QStringLiteral("Menu.dat")), kMenu);
    QVERIFY(fixture.Fakes.Dialogs.Errors.isEmpty());
}

// The Setting page stays on show; the new entry appears when its page opens.
void TestPanelCommands::acceptedMenuRegistrationIsSavedAndShown()
{
    CommandFixture fixture;
    QVERIFY(fixture.StartOnSettingPage());
    // Typed through the dialog's window, as the user types.
    WhenModalOpens([](Dialog& dialog) {
        TypeInto(dialog, MenuNameId(0), QStringLiteral("Shell"));
        TypeInto(dialog, MenuLinkId(0), QStringLiteral("/usr/bin/xterm -ls"));
        // The page name is set directly rather than typed. It renames page 0, so the first name in
        // the settings file changes from Work to Tools while the others stay.
        dialog.SetItemText(IDC_MENU_PAGE_NAME, QStringLiteral("Tools"));
        Press(dialog, IDOK);
    });
    fixture.Run(kRegisterMenu);

    const QByteArray menu = fixture.ReadFile(QStringLiteral("Menu.dat"));
    // The new entry goes to page 0, slot 0, and its link keeps the argument after the space. The
    // next check makes sure that the entry in slot 2 survives the rewrite.
    QVERIFY2(menu.contains("0,0,Shell,/usr/bin/xterm -ls,\r\n"), menu.constData());
    QVERIFY2(menu.contains("0,2,Editor,/usr/bin/editor,\r\n"), menu.constData());
    // The page names live in the settings file, so it is written too.
    const QByteArray settings = fixture.ReadFile(QStringLiteral("Kestrapad.ini"));
    QVERIFY2(settings.contains("Name=Tools,Net,No Entry3,No Entry4,No Entry5,Setting\r\n"), settings.constData());
    QCOMPARE(PanelProbe::CurrentPage(fixture.Panel()), kSettingPage);
    // Icon 0 still carries the tip of the registration command, not Shell, although the data for
    // page 0 has already changed.
    QCOMPARE(fixture.Icon(0)->Tip(), QStringLiteral("メニュー登録"));

    fixture.ReleaseAt(80, kTabRect(0).Top + 5);
    QCOMPARE(fixture.Icon(0)->Tip(), QStringLiteral("Shell"));
    QCOMPARE(fixture.Icon(2)->Tip(), QStringLiteral("Editor"));
}

void TestPanelCommands::acceptedQuickRegistrationIsSavedAndStarts()
{
    CommandFixture fixture;
    QVERIFY(fixture.StartOnSettingPage());
    WhenModalOpens([](Dialog& dialog) {
        TypeInto(dialog, QuickNameId(1), QStringLiteral("Mail"));
        TypeInto(dialog, QuickLinkId(1), QStringLiteral("/usr/bin/mail"));
        Press(dialog, IDOK);
    });
    fixture.Run(kRegisterQuick);

    const QByteArray settings = fixture.ReadFile(QStringLiteral("Kestrapad.ini"));
    // Sections are numbered from 1 and ids from 0, so the fields for index 1 end up in Quick2.
    QVERIFY2(settings.contains("[Quick2]\r\nFlag=ON\r\nName=Mail\r\nLink=/usr/bin/mail\r\n"), settings.constData());
    QCOMPARE(fixture.ReadFile(QStringLiteral("Menu.dat")), kMenu);
    // The strip sits at the right edge, so x is counted back from the current width. Row 150 lies
    // within the second Quick button, which covers 131 to 195.
    fixture.ReleaseAt(PanelProbe::PanelWidth(fixture.Panel()) - 10, 150);
    QCOMPARE(fixture.Fakes.Launcher.CommandLines, std::vector<std::string>{"/usr/bin/mail"});
}

void TestPanelCommands::acceptedPropertiesChangeThePanelAtOnce()
{
    CommandFixture fixture;
    QVERIFY(fixture.StartOnSettingPage());
    // A second picture: the test background turned upside down.
    QImage flipped(fixture.Path(QStringLiteral("Default.bmp")));
    QVERIFY(!flipped.isNull());
    QVERIFY(flipped.mirrored(false, true).save(fixture.Path(QStringLiteral("Other.bmp")), "BMP"));

    // The answer must be waiting before the Browse button is pressed. Its size is in tenths of a
    // point: 90 is saved as FontSize=9, and the bold weight as FontStyle=1.
    fixture.Fakes.Dialogs.FontAnswers.push_back(FontChoice{QStringLiteral("IPAGothic"), 90, kWeightBold, false});
    WhenModalOpens([&](Dialog& dialog) {
        Press(dialog, IDC_PROP_FONT_BROWSE);
        dialog.SetItemText(IDC_PROP_BMPFILE, QStringLiteral("Other.bmp"));
        // Three different components make a swapped channel show up, both in the saved line and in
        // the colour of the icon.
        dialog.SetItemText(IDC_PROP_BK_R, QStringLiteral("10"));
        dialog.SetItemText(IDC_PROP_BK_G, QStringLiteral("200"));
        dialog.SetItemText(IDC_PROP_BK_B, QStringLiteral("30"));
        Press(dialog, IDOK);
    });
    fixture.Run(kEditProperties);

    const QByteArray settings = fixture.ReadFile(QStringLiteral("Kestrapad.ini"));
    QVERIFY2(settings.contains("BmpFile=Other.bmp\r\n"), settings.constData());
    QVERIFY2(settings.contains("TextBkColor=10,200,30\r\n"), settings.constData());
    QVERIFY2(settings.contains("Font=IPAGothic\r\nFontSize=9\r\nFontStyle=1\r\n"), settings.constData());
    QCOMPARE(fixture.ReadFile(QStringLiteral("Menu.dat")), kMenu);

    // The new picture shows at once: a point of the body now has the colour
    // of its mirrored row.
    QTRY_VERIFY(SameColor(fixture.Image().pixelColor(5, 100), BackgroundPixel(5, kPanelHeight - 1 - 100)));
    // The commands occupy positions 0 to 4, so position 8 shows none of them, and its centre must
    // have the new background colour.
    const QImage icon = fixture.Icon(8)->grab().toImage();
    QVERIFY(SameColor(icon.pixelColor(kIconControlSize / 2, kIconControlSize / 2), QColor(10, 200, 30)));
    // The clock in the chosen font, at once.
    const QFont chosen = CreateFont(9, kWeightBold, false, "IPAGothic");
    // The expected line is drawn afresh from the picture file and the chosen font, so an old font
    // or background left on the panel makes the two images differ.
    QCOMPARE(fixture.Image().copy(ToQRect(kTimeLine)), TimeLine(fixture.Image(), fixture.Path(QStringLiteral("Other.bmp")), chosen));
    // Pinned apart from the drawing code: the narrower time of IPAGothic at 9
    // points, centred on its line over the upside-down picture.
    const QRect ink = InkBounds(fixture.Image(), kTimeLine, [](int x, int y) { return BackgroundPixel(x, kPanelHeight - 1 - y); });
    // The ink spans columns 64 to 95, which puts its middle at 64 + 32 / 2 = 80.
    QCOMPARE(ink, QRect(64, 226, 32, 7));
}

void TestPanelCommands::failedSaveIsReportedAndTheEditStays()
{
    CommandFixture fixture;
    QVERIFY(fixture.RegisterQuickOverAFolder());

    QCOMPARE(fixture.Fakes.Dialogs.Errors.size(), 1);
    QVERIFY2(fixture.Fakes.Dialogs.Errors.front().contains(fixture.Path(QStringLiteral("Kestrapad.ini"))),
             qPrintable(fixture.Fakes.Dialogs.Errors.front()));
    // Row 100 belongs to the first Quick button. It starts the new link from memory, which shows
    // that the failed save did not undo the registration.
    fixture.ReleaseAt(PanelProbe::PanelWidth(fixture.Panel()) - 10, 100);
    QCOMPARE(fixture.Fakes.Launcher.CommandLines, std::vector<std::string>{"/usr/bin/mail"});
}

// "ファイルに書き込めませんでした。", the file, then why in Japanese with the
// system's own words after it; the path appears once.
void TestPanelCommands::failedSaveNamesTheFileOnceWithAJapaneseReason()
{
    CommandFixture fixture;
    QVERIFY(fixture.RegisterQuickOverAFolder());

    QCOMPARE(fixture.Fakes.Dialogs.Errors.size(), 1);
    const QString shown = fixture.Fakes.Dialogs.Errors.front();
    const QString path = fixture.Path(QStringLiteral("Kestrapad.ini"));
    // The system's own words must not bring in the path a second time, so it is counted over the
    // whole message.
    QCOMPARE(shown.count(path), 1);
    const QStringList lines = shown.split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("Kestrapad: ファイルに書き込めませんでした。"));
    QCOMPARE(lines[1], path);
    // The pattern wants a run of non-ASCII characters, then printable ASCII inside full-width
    // brackets, with nothing after them.
    static const QRegularExpression japaneseThenSystemWords(QStringLiteral("^[^\\x00-\\x7F]+（[ -~]+）$"));
    QVERIFY2(japaneseThenSystemWords.match(lines[2]).hasMatch(), qPrintable(lines[2]));
}

void TestPanelCommands::acceptedSessionEndEndsWithoutSavingThePosition()
{
    CommandFixture fixture;
    QVERIFY(fixture.StartOnSettingPage());
    // The panel is moved first so that a saved position would alter the settings file. The
    // comparison at the end of the test could not notice a save otherwise.
    fixture.Panel().MoveWindow(QRect(70, 90, kOpenWidth, kPanelHeight), false);
    // This answers the yes/no question that follows the choice in the dialog, so it has to be
    // queued before the command runs.
    fixture.Fakes.Dialogs.YesNoAnswers.push_back(true);
    WhenModalOpens([](Dialog& dialog) { Press(dialog, IDC_SHUTDOWN_LOGOFF); });
    fixture.Run(kEndSession);

    // The fake session merely records the request. Exactly one log-off is expected, and the panel
    // then closes with IDOK as its result.
    QCOMPARE(fixture.Fakes.Session.Requests, std::vector<SessionEnd>{SessionEnd::LogOff});
    QCOMPARE(fixture.Panel().result(), IDOK);
    QVERIFY(!fixture.Panel().isVisible());
    QCOMPARE(fixture.ReadFile(QStringLiteral("Kestrapad.ini")), kSettings);
}

void TestPanelCommands::versionChangesNothing()
{
    CommandFixture fixture;
    QVERIFY(fixture.StartOnSettingPage());
    bool opened = false;
    WhenModalOpens([&](Dialog& dialog) {
        opened = true;
        Press(dialog, IDOK);
    });
    fixture.Run(kShowVersion);
    // The flag proves that the version dialog was really shown and closed, so the unchanged panel
    // and file below mean something.
    QVERIFY(opened);
    QVERIFY(fixture.Panel().isVisible());
    QCOMPARE(fixture.ReadFile(QStringLiteral("Kestrapad.ini")), kSettings);
}

QTEST_MAIN(TestPanelCommands)
#include "tst_PanelCommands.moc"
