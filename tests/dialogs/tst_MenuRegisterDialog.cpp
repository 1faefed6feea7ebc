// SPDX-License-Identifier: MIT
#include "ControlIds.h"
#include "DialogTestSupport.h"
#include "FakeServices.h"
#include "LauncherData.h"
#include "MenuRegisterDialog.h"

#include <QTimer>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace DialogTest;

// Lets an optional path be a test-data column. It has to stand at global scope, ahead of the first
// addColumn or QFETCH with this type.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestMenuRegisterDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void opensOnFirstPageOfDefaults();
    void pagingButtons();
    void textsKeptAcrossPagesAndTakenByRegister();
    void flagRule_data();
    void flagRule();
    void byteCuts_data();
    void byteCuts();
    void pageNameCommaBecomesFullWidth();
    void settingPageCarriedThrough();
    void browseFillsFieldOfItsRow_data();
    void browseFillsFieldOfItsRow();
    void browseCancelledOrUnusableLeavesField_data();
    void browseCancelledOrUnusableLeavesField();
    void focusAndTabSelectWholeRowFields();
    void keysAndCloseRequestDoNothing_data();
    void keysAndCloseRequestDoNothing();
    void registerEndsModalRunWithOk();

private:
    // Declared before Dialog, so it is destroyed after it: the dialog asks these fakes for files
    // and reports errors to them.
    FakeCommonDialogs Fakes;
    // The defaults as they were before the dialog changed its own copy; settingPageCarriedThrough
    // compares against them.
    LauncherData Data{};
    std::unique_ptr<MenuRegisterDialog> Dialog;
};

// Runs before each test function, so no test sees the answers, errors or page texts of another.
// The pages are filled before the dialog is shown; tests that need other starting texts change
// Dialog->Pages at that point too, since the fields show what is there when the dialog opens.
void TestMenuRegisterDialog::init()
{
    Fakes = FakeCommonDialogs();
    InitLauncherData(Data);
    Dialog = std::make_unique<MenuRegisterDialog>(Fakes);
    // A bytewise copy of the whole array, setting page and padding included, which is what makes
    // the memcmp of that page valid later.
    std::memcpy(Dialog->Pages, Data.Pages, sizeof Data.Pages);
}

void TestMenuRegisterDialog::opensOnFirstPageOfDefaults()
{
    QVERIFY(ShowActive(*Dialog));
    QCOMPARE(Dialog->ItemText(IDC_MENU_PAGE_NAME), QStringLiteral("No Entry1"));
    QVERIFY(!Dialog->IsItemEnabled(IDC_MENU_BACK));
    QVERIFY(Dialog->IsItemEnabled(IDC_MENU_NEXT));
    // Waits for the focus instead of reading it once, as it may arrive with a later event.
    QTRY_COMPARE(QApplication::focusWidget(), Dialog->Item(MenuNameId(0)));
    for (int row = 0; row < kEntriesPerPage; ++row)
        QCOMPARE(Dialog->ItemText(IDC_ROW_LABEL_FIRST + row), QString::number(row + 1));
}

void TestMenuRegisterDialog::pagingButtons()
{
    Dialog->show();
    struct Step {
        int Button;
        int Page;
        bool BackEnabled, NextEnabled;
    };
    // Walks from page 0 to page 4 and back. The steps build on each other, so their order matters:
    // Next must go dead at 4 and Back at 0, and both must come alive again one page away from the
    // end.
    const Step steps[] = {
        {IDC_MENU_NEXT, 1, true, true},  {IDC_MENU_NEXT, 2, true, true},  {IDC_MENU_NEXT, 3, true, true},
        {IDC_MENU_NEXT, 4, true, false}, {IDC_MENU_BACK, 3, true, true},  {IDC_MENU_BACK, 2, true, true},
        {IDC_MENU_BACK, 1, true, true},  {IDC_MENU_BACK, 0, false, true},
    };
    for (const Step& step : steps) {
        Click(*Dialog, step.Button);
        QCOMPARE(Dialog->ShownPage, step.Page);
        // ShownPage counts from 0 and the default names from 1, so page 3 reads "No Entry4".
        QCOMPARE(Dialog->ItemText(IDC_MENU_PAGE_NAME), QStringLiteral("No Entry%1").arg(step.Page + 1));
        QCOMPARE(Dialog->IsItemEnabled(IDC_MENU_BACK), step.BackEnabled);
        QCOMPARE(Dialog->IsItemEnabled(IDC_MENU_NEXT), step.NextEnabled);
    }
}

// Follows texts through page changes: leaving a page stores its fields in Pages, entering one
// fills them again, and the register button collects the page still on show. The checks after it
// read Pages directly and cover both the page left earlier and the last one shown.
void TestMenuRegisterDialog::textsKeptAcrossPagesAndTakenByRegister()
{
    CopyCp932(Dialog->Pages[1].Entries[4].Name, kEntryNameSize, QStringLiteral("古い名前"));
    Dialog->Pages[1].Entries[4].Flag = 0;  // unregistered texts still show
    QVERIFY(ShowActive(*Dialog));
    QTest::keyClicks(Edit(*Dialog, MenuNameId(0)), QStringLiteral("Editor"));
    QTest::keyClicks(Edit(*Dialog, MenuLinkId(0)), QStringLiteral("/usr/bin/editor"));
    Click(*Dialog, IDC_MENU_NEXT);
    // Empty, so the name typed on page 0 has not stayed behind in the shared field.
    QCOMPARE(Dialog->ItemText(MenuNameId(0)), QString());
    QCOMPARE(Dialog->ItemText(MenuNameId(4)), QStringLiteral("古い名前"));
    // This row now has both its old name and a link, so registering must raise its flag from 0 to
    // 1.
    Dialog->SetItemText(MenuLinkId(4), QStringLiteral("/opt/old/run"));
    Dialog->SetItemText(IDC_MENU_PAGE_NAME, QStringLiteral("ツール"));
    Click(*Dialog, IDC_MENU_BACK);
    QCOMPARE(Dialog->ItemText(MenuNameId(0)), QStringLiteral("Editor"));
    QCOMPARE(Dialog->ItemText(MenuLinkId(0)), QStringLiteral("/usr/bin/editor"));
    Click(*Dialog, IDC_MENU_NEXT);
    QCOMPARE(Dialog->ItemText(IDC_MENU_PAGE_NAME), QStringLiteral("ツール"));
    // Typed after the last page change, so the register button alone can bring it into Pages. With
    // no name and no link beside it, the row must keep flag 0.
    Dialog->SetItemText(MenuIconFileId(14), QStringLiteral("/opt/icons/last.ico"));
    Click(*Dialog, IDOK);

    QCOMPARE(Dialog->result(), IDOK);
    QVERIFY(!Dialog->isVisible());
    const MenuEntry& first = Dialog->Pages[0].Entries[0];
    QCOMPARE(first.Flag, 1);
    // QByteArray reads up to the terminating zero, so the comparison also shows that the stored
    // text ends where it should.
    QCOMPARE(QByteArray(first.Name), QByteArray("Editor"));
    QCOMPARE(QByteArray(first.Link), QByteArray("/usr/bin/editor"));
    const MenuPage& second = Dialog->Pages[1];
    QCOMPARE(QByteArray(second.Name), Cp932Of(QStringLiteral("ツール")));
    QCOMPARE(second.Entries[4].Flag, 1);
    QCOMPARE(QByteArray(second.Entries[4].Link), QByteArray("/opt/old/run"));
    QCOMPARE(QByteArray(second.Entries[14].IconFile), QByteArray("/opt/icons/last.ico"));
    QCOMPARE(second.Entries[14].Flag, 0);
}

// A row counts as registered when its name and its link are both non-empty; the icon file has no
// say. Nothing is trimmed, so a single space in each is enough for flag 1.
void TestMenuRegisterDialog::flagRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("iconFile");
    QTest::addColumn<int>("flag");
    QTest::newRow("name-and-link") << "Shell" << "/usr/bin/xterm" << "" << 1;
    QTest::newRow("name-link-and-icon") << "Shell" << "/usr/bin/xterm" << "/i/x.ico" << 1;
    QTest::newRow("name-and-icon-without-link") << "Shell" << "" << "/i/x.ico" << 0;
    QTest::newRow("link-without-name") << "" << "/usr/bin/xterm" << "" << 0;
    QTest::newRow("spaces-count-as-text") << " " << " " << "" << 1;
    QTest::newRow("all-empty") << "" << "" << "" << 0;
}

void TestMenuRegisterDialog::flagRule()
{
    QFETCH(QString, name);
    QFETCH(QString, link);
    QFETCH(QString, iconFile);
    QFETCH(int, flag);
    // Row 3 starts registered, so an emptied row shows that it unregisters.
    MenuEntry& entry = Dialog->Pages[0].Entries[3];
    // Old texts are put in as well as the flag: an emptied field has to overwrite "was" with an
    // empty string, not just clear the flag.
    entry.Flag = 1;
    CopyCp932(entry.Name, kEntryNameSize, QStringLiteral("was"));
    CopyCp932(entry.Link, kLinkSize, QStringLiteral("/bin/was"));
    Dialog->show();
    Dialog->SetItemText(MenuNameId(3), name);
    Dialog->SetItemText(MenuLinkId(3), link);
    Dialog->SetItemText(MenuIconFileId(3), iconFile);
    Click(*Dialog, IDOK);
    QCOMPARE(entry.Flag, flag);
    // Stored even when the flag is 0, so a half-filled row does not lose its texts.
    QCOMPARE(QByteArray(entry.Name), Cp932Of(name));
    QCOMPARE(QByteArray(entry.Link), Cp932Of(link));
    QCOMPARE(QByteArray(entry.IconFile), Cp932Of(iconFile));
}

// Limits count code page 932 bytes, not characters: 63 for the page name, 255 for an entry name,
// 499 for a link. あ takes two bytes, so 31 of them fill 62 of the 63 bytes and the last byte stays
// unused rather than holding half a character.
void TestMenuRegisterDialog::byteCuts_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    const QString kana = QStringLiteral("あ");
    QTest::newRow("page-name-ascii") << IDC_MENU_PAGE_NAME << QString(70, QLatin1Char('p')) << QString(63, QLatin1Char('p'));
    QTest::newRow("page-name-double-byte-not-split") << IDC_MENU_PAGE_NAME << kana.repeated(40) << kana.repeated(31);
    // One byte for x and 62 for the kana use all 63 bytes, so the cut must look at the bytes
    // before it and not at a fixed character count.
    QTest::newRow("page-name-odd-start") << IDC_MENU_PAGE_NAME << "x" + kana.repeated(40) << "x" + kana.repeated(31);
    QTest::newRow("name-ascii-300") << MenuNameId(2) << QString(300, QLatin1Char('n')) << QString(255, QLatin1Char('n'));
    QTest::newRow("name-double-byte-not-split") << MenuNameId(2) << kana.repeated(200) << kana.repeated(127);
    // Half-width kana are one byte each in code page 932, so 255 of them fit where あ fits 127
    // times.
    QTest::newRow("name-half-width-kana-single-bytes") << MenuNameId(2) << QStringLiteral("ｱ").repeated(300)
                                                       << QStringLiteral("ｱ").repeated(255);
    QTest::newRow("link-double-byte-not-split") << MenuLinkId(2) << kana.repeated(300) << kana.repeated(249);
    // 1 + 2 * 249 = 499 bytes, the longest link that is kept whole.
    QTest::newRow("link-fits-exactly") << MenuLinkId(2) << "/" + kana.repeated(249) << "/" + kana.repeated(249);
    QTest::newRow("icon-file-double-byte-not-split") << MenuIconFileId(2) << kana.repeated(300) << kana.repeated(249);
}

void TestMenuRegisterDialog::byteCuts()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Dialog->show();
    Dialog->SetItemText(field, typed);
    Click(*Dialog, IDOK);
    const MenuPage& page = Dialog->Pages[0];
    const MenuEntry& entry = page.Entries[2];
    // Picks the stored text that belongs to the field id. The row index 2 of the data and of entry
    // must stay the same, and the icon file is what remains when no other id matches.
    const char* text = field == IDC_MENU_PAGE_NAME ? page.Name
                       : field == MenuNameId(2)    ? entry.Name
                       : field == MenuLinkId(2)    ? entry.Link
                                                   : entry.IconFile;
    QCOMPARE(QByteArray(text), Cp932Of(stored));
}

void TestMenuRegisterDialog::pageNameCommaBecomesFullWidth()
{
    Dialog->show();
    Dialog->SetItemText(IDC_MENU_PAGE_NAME, QStringLiteral("Tools,Games"));
    // Away and back again, so the text read next comes from the stored page and not from what was
    // put into the field.
    Click(*Dialog, IDC_MENU_NEXT);
    Click(*Dialog, IDC_MENU_BACK);
    QCOMPARE(Dialog->ItemText(IDC_MENU_PAGE_NAME), QStringLiteral("Tools，Games"));
    // 0x81 0x43 is the full-width comma in code page 932. The escape ends by itself before the G,
    // which is not a hex digit; a letter from A to F there would be read as part of it.
    QCOMPARE(QByteArray(Dialog->Pages[0].Name), QByteArray("Tools\x81\x43Games"));
    // A second byte in code page 932 is 0x40 or above, so a plain comma byte found here could not
    // be half of another character.
    QVERIFY(!QByteArray(Dialog->Pages[0].Name).contains(','));
}

// Pages holds one more page than can be reached with Next. The test goes to the last entry page,
// presses once more, registers, and then demands that the setting page is unchanged byte for byte.
void TestMenuRegisterDialog::settingPageCarriedThrough()
{
    Dialog->show();
    for (int page = 0; page < kEntryPageCount - 1; ++page)
        Click(*Dialog, IDC_MENU_NEXT);
    Click(*Dialog, IDC_MENU_NEXT);  // disabled on the last entry page
    QCOMPARE(Dialog->ShownPage, kEntryPageCount - 1);
    Dialog->SetItemText(MenuNameId(0), QStringLiteral("Last"));
    Dialog->SetItemText(MenuLinkId(0), QStringLiteral("/bin/last"));
    Click(*Dialog, IDOK);
    QCOMPARE(Dialog->Pages[kEntryPageCount - 1].Entries[0].Flag, 1);
    QVERIFY(std::memcmp(&Dialog->Pages[kSettingPage], &Data.Pages[kSettingPage], sizeof(MenuPage)) == 0);
}

void TestMenuRegisterDialog::browseFillsFieldOfItsRow_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("forLink");
    // Some ids are written as numbers so that a wrong id helper cannot agree with itself: the
    // first link browse button belongs to field 1053, and 1109 and 1110 belong to 1071 and 1072.
    QTest::newRow("row-1-link") << MenuLinkBrowseId(0) << 1053 << true;
    QTest::newRow("row-7-link") << 1109 << 1071 << true;
    QTest::newRow("row-7-icon-file") << 1110 << 1072 << false;
    QTest::newRow("row-15-icon-file") << IDC_MENU_BROWSE_LAST << IDC_MENU_EDIT_LAST << false;
}

void TestMenuRegisterDialog::browseFillsFieldOfItsRow()
{
    QFETCH(int, button);
    QFETCH(int, field);
    QFETCH(bool, forLink);
    const QString path = QStringLiteral("/home/ユーザー/My Apps/tool");
    // Queued before the click, because the dialog asks for the file while the click is handled.
    Fakes.FileAnswers.push_back(path);
    Dialog->show();
    // The id before a link is the row's name and the id before an icon file is the row's link, so
    // a path written one field too early would show here.
    Dialog->SetItemText(field - 1, QStringLiteral("neighbour"));
    Click(*Dialog, button);

    QCOMPARE(Fakes.FileRequests.size(), std::size_t(1));
    // The kind of field decides what the file dialog offers: programs for a link, icons for an
    // icon file.
    QCOMPARE(Fakes.FileRequests[0].DefaultExtension, forLink ? QStringLiteral("exe") : QStringLiteral("ico"));
    QCOMPARE(Fakes.FileRequests[0].InitialName, forLink ? QStringLiteral("*.exe") : QStringLiteral("*.ico"));
    QCOMPARE(Fakes.FileRequests[0].Filter, forLink ? QStringLiteral("Application Files (*.exe)|*.exe|All Files (*.*)|*.*||")
                                                   : QStringLiteral("Icon Files (*.ico)|*.ico|All Files (*.*)|*.*||"));
    QCOMPARE(Dialog->ItemText(field), path);
    QCOMPARE(Dialog->ItemText(field - 1), QStringLiteral("neighbour"));
    QVERIFY(Fakes.Errors.isEmpty());
}

void TestMenuRegisterDialog::browseCancelledOrUnusableLeavesField_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("report");  // the message box's caption and text; empty for none
    // 1 + 259 = 260 bytes, one more than is accepted. A link field itself can store 499 bytes, so
    // this limit belongs to browsing and not to the field.
    const QString tooLong = "/" + QString(259, 'a');
    const QString notHeld = QStringLiteral("/tmp/😀.exe");
    QTest::newRow("cancelled") << std::optional<QString>() << QString();
    QTest::newRow("longest-path-259-bytes") << std::optional<QString>("/" + QString(258, 'a')) << QString();
    QTest::newRow("path-260-bytes") << std::optional<QString>(tooLong)
                                    << QStringLiteral("Kestrapad: このファイルのパスは長すぎます（259 バイトまで）。\n") + tooLong;
    QTest::newRow("not-held-by-code-page-932") << std::optional<QString>(notHeld)
                                               << QStringLiteral("Kestrapad: このパスには使えない文字が含まれています:\n") + notHeld;
}

void TestMenuRegisterDialog::browseCancelledOrUnusableLeavesField()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, report);
    const int field = MenuLinkId(6);
    Fakes.FileAnswers.push_back(answer);
    Dialog->show();
    Dialog->SetItemText(field, QStringLiteral("/bin/before"));
    Click(*Dialog, MenuLinkBrowseId(6));
    // Three outcomes: no answer leaves the field in silence, an answer without a report replaces
    // the text, an answer with a report leaves the text and shows one error. The answer is read
    // below only in the second case, where it is known to hold a value.
    const bool taken = answer && report.isEmpty();
    QCOMPARE(Dialog->ItemText(field), taken ? *answer : QStringLiteral("/bin/before"));
    QCOMPARE(Fakes.Errors, report.isEmpty() ? QStringList() : QStringList{report});
}

void TestMenuRegisterDialog::focusAndTabSelectWholeRowFields()
{
    Dialog->Pages[0].Entries[0].Flag = 1;
    CopyCp932(Dialog->Pages[0].Entries[0].Name, kEntryNameSize, QStringLiteral("名前"));
    CopyCp932(Dialog->Pages[0].Entries[0].Link, kLinkSize, QStringLiteral("/bin/link"));
    CopyCp932(Dialog->Pages[0].Entries[0].IconFile, kIconFileSize, QStringLiteral("/i/icon.ico"));
    // The last Tab lands on this field; if it were empty, an empty selection would match its text
    // and prove nothing.
    CopyCp932(Dialog->Pages[0].Entries[1].Name, kEntryNameSize, QStringLiteral("next"));
    QVERIFY(ShowActive(*Dialog));
    QTRY_COMPARE(QApplication::focusWidget(), Dialog->Item(MenuNameId(0)));

    // Goes from row 0 into row 1, so it also shows that Tab passes over the browse buttons.
    const int order[] = {MenuLinkId(0), MenuIconFileId(0), MenuNameId(1)};
    for (int id : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Dialog->Item(id));
        QCOMPARE(Edit(*Dialog, id)->selectedText(), Dialog->ItemText(id));
    }

    // Focus given by other means selects too, but not in the page-name field.
    Dialog->FocusItem(MenuLinkId(0));
    QCOMPARE(Edit(*Dialog, MenuLinkId(0))->selectedText(), QStringLiteral("/bin/link"));
    // Clears any selection left over, so that one found afterwards must come from the focus
    // change.
    Edit(*Dialog, IDC_MENU_PAGE_NAME)->deselect();
    Dialog->FocusItem(IDC_MENU_PAGE_NAME);
    QCOMPARE(QApplication::focusWidget(), Dialog->Item(IDC_MENU_PAGE_NAME));
    QCOMPARE(Edit(*Dialog, IDC_MENU_PAGE_NAME)->selectedText(), QString());
}

void TestMenuRegisterDialog::keysAndCloseRequestDoNothing_data()
{
    AddEndAttemptRows();
}

// The typed text is left uncollected on purpose: if an attempt ended the dialog or stored the
// page, the visibility, the result or the still empty name in Pages would give it away.
void TestMenuRegisterDialog::keysAndCloseRequestDoNothing()
{
    QFETCH(EndAttempt, attempt);
    QVERIFY(ShowActive(*Dialog));
    QLineEdit* name = Edit(*Dialog, MenuNameId(0));
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("typed"));
    // Connected before the attempt, since a spy records only what is emitted after it is made.
    QSignalSpy entered(name, &QLineEdit::returnPressed);
    TryToEnd(*Dialog, name, attempt);
    QCOMPARE(entered.count(), 0);  // the key went nowhere
    QVERIFY(Dialog->isVisible());
    QCOMPARE(Dialog->result(), 0);
    QCOMPARE(Dialog->Pages[0].Entries[0].Name[0], '\0');  // nothing was collected
    // Also catches Alt with a letter being typed into the field.
    QCOMPARE(name->text(), QStringLiteral("typed"));
}

void TestMenuRegisterDialog::registerEndsModalRunWithOk()
{
    // DoModal does not return until the dialog ends, so the input is queued first and runs inside
    // its event loop. With the dialog as context, the call is dropped if the dialog is gone by
    // then.
    QTimer::singleShot(0, Dialog.get(), [this] {
        Dialog->SetItemText(MenuNameId(5), QStringLiteral("Modal"));
        Dialog->SetItemText(MenuLinkId(5), QStringLiteral("/bin/modal"));
        Click(*Dialog, IDOK);
    });
    QCOMPARE(Dialog->DoModal(), IDOK);
    QCOMPARE(Dialog->Pages[0].Entries[5].Flag, 1);

    // A second dialog with its own Pages, so the entry registered above cannot affect the result.
    // Cancel has to end the run without collecting the text just set.
    MenuRegisterDialog cancelled(Fakes);
    QTimer::singleShot(0, &cancelled, [&cancelled] {
        cancelled.SetItemText(MenuNameId(5), QStringLiteral("Gone"));
        Click(cancelled, IDCANCEL);
    });
    QCOMPARE(cancelled.DoModal(), IDCANCEL);
    QCOMPARE(cancelled.Pages[0].Entries[5].Name[0], '\0');
}

// Supplies main with a QApplication, which the widgets need before init builds the first dialog.
QTEST_MAIN(TestMenuRegisterDialog)
#include "tst_MenuRegisterDialog.moc"
