// SPDX-License-Identifier: MIT
#include "ColorText.h"
#include "ControlIds.h"
#include "Cp932.h"
#include "DialogTestSupport.h"
#include "FakeServices.h"
#include "FontFaces.h"
#include "LauncherData.h"
#include "PropertyDialog.h"

#include <QTimer>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace DialogTest;

Q_DECLARE_METATYPE(std::optional<FontChoice>)

namespace {
// Relies on the green and blue fields having the two control ids after the red one, and on `texts`
// holding at least three entries.
void TypeColor(Dialog& dialog, int redField, const QStringList& texts)
{
    for (int i = 0; i < 3; ++i)
        dialog.SetItemText(redField + i, texts[i]);
}

// Gives back the texts rather than numbers, so a comparison tells an empty field from one showing
// "0".
QStringList ColorFields(Dialog& dialog, int redField)
{
    return {dialog.ItemText(redField), dialog.ItemText(redField + 1), dialog.ItemText(redField + 2)};
}

// The two opened colours differ from the defaults, black and white, and from each colour the tests
// type or pick. A kept colour can therefore not be mistaken for a taken or a default one.
const ColorRef kOpenedFontColor = MakeColor(10, 20, 30);
// Where the program runs from: a picture named without a folder is read there.
const std::string kProgramFolder = "/opt/kestrapad/";
const ColorRef kOpenedBkColor = MakeColor(200, 210, 220);
}  // namespace

class TestPropertyDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void opensWithDefaults();
    void colorFields_data();
    void colorFields();
    void pickedBackgroundSurvivesInvalidFieldFontColourDoesNot();
    void fontColourDialogOpensWithStoredColourEachTime();
    void fontChoice_data();
    void fontChoice();
    void bitmapPath_data();
    void bitmapPath();
    void bitmapBrowseAsksForBitmaps();
    void keysAndCloseRequestDoNothing_data();
    void keysAndCloseRequestDoNothing();
    void cancelEndsModalRun();
    void fontDialogOpensAtStoredFontAndGivenBackChangesNothing();
    void bitmapBrowseStartsAtTheFieldsPath_data();
    void bitmapBrowseStartsAtTheFieldsPath();
    void refusedBitmapKeepsThePickerOpen();

private:
    // Declared before Dialog so that it is destroyed after it: the dialog works on this very
    // object, which is why answers scripted after construction still reach it.
    FakeCommonDialogs Fakes;
    std::unique_ptr<PropertyDialog> Dialog;
};

// Qt Test calls this before each test function and again before each row of a data table, so no
// answers, requests or edits carry over.
void TestPropertyDialog::init()
{
    // Assigns in place instead of making a new object, since the dialog of the previous test still
    // refers to this one until it is replaced below.
    Fakes = FakeCommonDialogs();
    LauncherData data{};
    InitLauncherData(data);
    Dialog = std::make_unique<PropertyDialog>(Fakes, kProgramFolder);
    // Only the display part of the defaults is needed; the dialog edits this copy and the rest of
    // `data` is dropped.
    Dialog->Display = data.Display;
}

void TestPropertyDialog::opensWithDefaults()
{
    QVERIFY(ShowActive(*Dialog));
    QCOMPARE(Dialog->ItemText(IDC_PROP_BMPFILE), QStringLiteral("Default.bmp"));
    QCOMPARE(Dialog->ItemText(IDC_PROP_FONT_FACE), Cp932::ToQString(FontFaces::kPGothic));
    QCOMPARE(ColorFields(*Dialog, IDC_PROP_FONT_R), QStringList({"0", "0", "0"}));
    QCOMPARE(ColorFields(*Dialog, IDC_PROP_BK_R), QStringList({"255", "255", "255"}));
    QVERIFY(Edit(*Dialog, IDC_PROP_FONT_FACE)->isReadOnly());
    // Focus arrives with the window's activation, through the event loop, so the check is retried
    // rather than made once.
    QTRY_COMPARE(QApplication::focusWidget(), Dialog->Item(IDC_PROP_BMPFILE));
}

// Each row gives the texts typed into both colours and what OK must store. Unless the background
// is the subject, it gets the valid 1, 2, 3, which shows that the two colours are judged
// separately.
void TestPropertyDialog::colorFields_data()
{
    QTest::addColumn<QStringList>("fontTexts");
    QTest::addColumn<QStringList>("bkTexts");
    QTest::addColumn<ColorRef>("fontColor");
    QTest::addColumn<ColorRef>("bkColor");
    const QStringList valid{"1", "2", "3"};
    // Both ends of the range, 0 and 255, are accepted.
    QTest::newRow("zero-128-255") << QStringList{"0", "128", "255"} << valid << MakeColor(0, 128, 255) << MakeColor(1, 2, 3);
    // 256 is the first value past the range. One such field keeps the whole font colour at 10, 20,
    // 30, although its other two fields are valid, while the background is still taken.
    QTest::newRow("font-256-keeps-font-takes-background")
        << QStringList{"256", "0", "0"} << valid << kOpenedFontColor << MakeColor(1, 2, 3);
    // The bad value comes last, so this also shows that the two 5s before it are not stored
    // piecemeal.
    QTest::newRow("font-minus-one-keeps-font") << QStringList{"5", "5", "-1"} << valid << kOpenedFontColor << MakeColor(1, 2, 3);
    QTest::newRow("background-256-keeps-background-takes-font")
        << valid << QStringList{"0", "256", "0"} << MakeColor(1, 2, 3) << kOpenedBkColor;
    // An empty field counts as 0 and not as invalid: "7", "", "9" gives 7, 0, 9, and three empty
    // background fields give black instead of keeping the opened colour.
    QTest::newRow("emptied-field-is-zero") << QStringList{"7", "", "9"} << QStringList{"", "", ""} << MakeColor(7, 0, 9)
                                           << MakeColor(0, 0, 0);
    QTest::newRow("leading-spaces-skipped") << QStringList{" 12", "  34", "56"} << valid << MakeColor(12, 34, 56)
                                            << MakeColor(1, 2, 3);
    // Text that does not start with a number reads as 0, which is in range, so the colour is taken
    // as 0, 64, 64.
    QTest::newRow("letters-read-as-zero") << QStringList{"ab", "64", "64"} << valid << MakeColor(0, 64, 64) << MakeColor(1, 2, 3);
}

void TestPropertyDialog::colorFields()
{
    QFETCH(QStringList, fontTexts);
    QFETCH(QStringList, bkTexts);
    QFETCH(ColorRef, fontColor);
    QFETCH(ColorRef, bkColor);
    Dialog->Display.FontColor = kOpenedFontColor;
    Dialog->Display.TextBkColor = kOpenedBkColor;
    Dialog->show();
    TypeColor(*Dialog, IDC_PROP_FONT_R, fontTexts);
    TypeColor(*Dialog, IDC_PROP_BK_R, bkTexts);
    Click(*Dialog, IDOK);
    // Holds in the out-of-range rows too: a bad colour is skipped without a message and does not
    // keep the dialog open.
    QCOMPARE(Dialog->result(), IDOK);
    QCOMPARE(Dialog->Display.FontColor, fontColor);
    QCOMPARE(Dialog->Display.TextBkColor, bkColor);
}

// The two pickers store at different times. A picked background goes into Display at once, while a
// picked font colour only fills its fields and waits for OK to read them.
void TestPropertyDialog::pickedBackgroundSurvivesInvalidFieldFontColourDoesNot()
{
    const ColorRef pickedFont = MakeColor(1, 100, 200);
    const ColorRef pickedBk = MakeColor(50, 60, 70);
    Dialog->Display.FontColor = kOpenedFontColor;
    Dialog->Display.TextBkColor = kOpenedBkColor;
    // Answers are used up in order, one for each picker opened, so the font click has to come
    // before the background click.
    Fakes.ColorAnswers = {pickedFont, pickedBk};
    Dialog->show();
    Click(*Dialog, IDC_PROP_FONTCOLOR_BROWSE);
    Click(*Dialog, IDC_PROP_BKCOLOR_BROWSE);
    QCOMPARE(ColorFields(*Dialog, IDC_PROP_FONT_R), QStringList({"1", "100", "200"}));
    QCOMPARE(ColorFields(*Dialog, IDC_PROP_BK_R), QStringList({"50", "60", "70"}));
    // Checked before OK is pressed: the background has already changed and the font colour has
    // not.
    QCOMPARE(Dialog->Display.TextBkColor, pickedBk);
    QCOMPARE(Dialog->Display.FontColor, kOpenedFontColor);

    // 300 makes both colours invalid, so OK stores neither. The background stays at the picked 50,
    // 60, 70, and the font colour at the opened 10, 20, 30, losing the pick.
    Dialog->SetItemText(IDC_PROP_FONT_R, QStringLiteral("300"));
    Dialog->SetItemText(IDC_PROP_BK_R, QStringLiteral("300"));
    Click(*Dialog, IDOK);
    QCOMPARE(Dialog->Display.TextBkColor, pickedBk);
    QCOMPARE(Dialog->Display.FontColor, kOpenedFontColor);
}

// As a font pick reaches only the fields, the picker keeps starting from Display.FontColor: all
// three openings get 10, 20, 30 although the fields show 2, 2, 2 by the third.
void TestPropertyDialog::fontColourDialogOpensWithStoredColourEachTime()
{
    Dialog->Display.FontColor = kOpenedFontColor;
    // An empty optional stands for a cancelled picker.
    Fakes.ColorAnswers = {MakeColor(1, 1, 1), MakeColor(2, 2, 2), std::nullopt};
    Dialog->show();
    Click(*Dialog, IDC_PROP_FONTCOLOR_BROWSE);
    Click(*Dialog, IDC_PROP_FONTCOLOR_BROWSE);
    QCOMPARE(ColorFields(*Dialog, IDC_PROP_FONT_R), QStringList({"2", "2", "2"}));
    Click(*Dialog, IDC_PROP_FONTCOLOR_BROWSE);  // cancelled
    QCOMPARE(ColorFields(*Dialog, IDC_PROP_FONT_R), QStringList({"2", "2", "2"}));
    QCOMPARE(Fakes.ColorInitials, std::vector<ColorRef>({kOpenedFontColor, kOpenedFontColor, kOpenedFontColor}));

    Fakes.ColorAnswers = {std::nullopt};
    Click(*Dialog, IDC_PROP_BKCOLOR_BROWSE);
    QCOMPARE(Fakes.ColorInitials.back(), Dialog->Display.TextBkColor);
}

void TestPropertyDialog::fontChoice_data()
{
    QTest::addColumn<std::optional<FontChoice>>("choice");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("style");
    const QString kept = Cp932::ToQString(FontFaces::kPGothic);
    // Sizes come in tenths of a point and the fraction is dropped: 105 / 10 gives 10. Style 3 is
    // the bold bit, 1, plus the italic bit, 2.
    QTest::newRow("bold-italic-10.5") << std::optional<FontChoice>({"IPAPGothic", 105, 700, true}) << "IPAPGothic" << 10 << 3;
    // Weight is compared for equality with 700, not as a threshold; this row and the next take one
    // weight on each side of it.
    QTest::newRow("semi-bold-600-is-not-bold") << std::optional<FontChoice>({"Serif", 120, 600, false}) << "Serif" << 12 << 0;
    QTest::newRow("extra-bold-800-is-not-bold") << std::optional<FontChoice>({"Serif", 90, 800, false}) << "Serif" << 9 << 0;
    QTest::newRow("italic-only") << std::optional<FontChoice>({"游ゴシック", 80, 400, true}) << "游ゴシック" << 8 << 2;
    // An empty face voids the whole choice, so the size of 20 points and the bold and italic flags
    // that came with it are ignored too.
    QTest::newRow("empty-face-changes-nothing") << std::optional<FontChoice>({"", 200, 700, true}) << kept
                                                << int(kDefaultFontSize) << 0;
    QTest::newRow("cancelled") << std::optional<FontChoice>() << kept << int(kDefaultFontSize) << 0;
    // The emoji has no code in code page 932, in which the face is stored. The choice is dropped
    // whole, and this is the one row that expects an error message.
    QTest::newRow("face-not-held-is-refused") << std::optional<FontChoice>({"Noto Color 😀", 200, 700, true}) << kept
                                              << int(kDefaultFontSize) << 0;
}

void TestPropertyDialog::fontChoice()
{
    QFETCH(std::optional<FontChoice>, choice);
    QFETCH(QString, face);
    QFETCH(int, size);
    QFETCH(int, style);
    Fakes.FontAnswers = {choice};
    Dialog->show();
    Click(*Dialog, IDC_PROP_FONT_BROWSE);
    // One request also for the refused face: the font picker is not opened a second time.
    QCOMPARE(Fakes.FontRequests, 1);
    QCOMPARE(Dialog->ItemText(IDC_PROP_FONT_FACE), face);
    // No OK has been clicked: an accepted font goes into Display as soon as it is picked.
    QCOMPARE(QByteArray(Dialog->Display.Font), Cp932Of(face));
    QCOMPARE(Dialog->Display.FontSize, size);
    QCOMPARE(int(Dialog->Display.FontStyle), style);
    const bool refused = choice && choice->Face.contains(QStringLiteral("😀"));
    QCOMPARE(Fakes.Errors.size(), refused ? 1 : 0);
}

void TestPropertyDialog::bitmapPath_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("emptied-keeps-previous") << "" << "Default.bmp";
    QTest::newRow("typed-path-taken") << "/home/me/壁紙.bmp" << "/home/me/壁紙.bmp";
    // 499 bytes fit before the terminating null, so the last 101 of the 600 letters are cut off.
    QTest::newRow("ascii-cut-at-499") << QString(600, 'b') << QString(499, 'b');
    // Each character takes two bytes. 499 bytes have room for 249 of them, 498 bytes, and the odd
    // byte is left unused rather than filled with half a character.
    QTest::newRow("double-byte-never-split") << QStringLiteral("画").repeated(300) << QStringLiteral("画").repeated(249);
}

void TestPropertyDialog::bitmapPath()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Dialog->show();
    Dialog->SetItemText(IDC_PROP_BMPFILE, typed);
    Click(*Dialog, IDOK);
    // QByteArray reads up to the first null, so this compares the stored text and not the rest of
    // the buffer.
    QCOMPARE(QByteArray(Dialog->Display.BmpFile), Cp932Of(stored));
}

void TestPropertyDialog::bitmapBrowseAsksForBitmaps()
{
    Fakes.FileAnswers = {QStringLiteral("/srv/pictures/夜空.bmp")};
    Dialog->show();
    Click(*Dialog, IDC_PROP_BMP_BROWSE);
    QCOMPARE(Fakes.FileRequests.size(), std::size_t(1));
    QCOMPARE(Fakes.FileRequests[0].DefaultExtension, QStringLiteral("bmp"));
    QCOMPARE(Fakes.FileRequests[0].InitialName, QStringLiteral("*.bmp"));
    QCOMPARE(Fakes.FileRequests[0].Filter, QStringLiteral("Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*||"));
    QCOMPARE(Dialog->ItemText(IDC_PROP_BMPFILE), QStringLiteral("/srv/pictures/夜空.bmp"));
    QCOMPARE(QByteArray(Dialog->Display.BmpFile), QByteArray("Default.bmp"));  // taken only by OK
    Click(*Dialog, IDOK);
    QCOMPARE(QByteArray(Dialog->Display.BmpFile), Cp932Of(QStringLiteral("/srv/pictures/夜空.bmp")));
}

void TestPropertyDialog::keysAndCloseRequestDoNothing_data()
{
    AddEndAttemptRows();
}

void TestPropertyDialog::keysAndCloseRequestDoNothing()
{
    QFETCH(EndAttempt, attempt);
    QVERIFY(ShowActive(*Dialog));
    QLineEdit* red = Edit(*Dialog, IDC_PROP_FONT_R);
    red->setFocus();
    red->selectAll();
    // Replaces the selected "0". Had the attempt acted as OK, the font colour would now be 99, 0,
    // 0, so the unchanged default below proves that it did not.
    QTest::keyClicks(red, QStringLiteral("99"));
    QSignalSpy entered(red, &QLineEdit::returnPressed);
    TryToEnd(*Dialog, red, attempt);
    QCOMPARE(entered.count(), 0);  // the key went nowhere
    QVERIFY(Dialog->isVisible());
    QCOMPARE(Dialog->result(), 0);
    QCOMPARE(Dialog->Display.FontColor, kDefaultFontColor);
    QCOMPARE(red->text(), QStringLiteral("99"));
}

void TestPropertyDialog::cancelEndsModalRun()
{
    const DisplaySettings opened = Dialog->Display;
    Fakes.FontAnswers = {FontChoice{QStringLiteral("Serif"), 140, 700, false}};
    // DoModal() does not return until the dialog ends, so the clicks are queued first and run once
    // its event loop is turning.
    QTimer::singleShot(0, Dialog.get(), [this] {
        Click(*Dialog, IDC_PROP_FONT_BROWSE);
        // Typed but never read, as Cancel leaves the colour fields alone; the picked font, stored
        // at once, is what stays changed.
        Dialog->SetItemText(IDC_PROP_FONT_R, QStringLiteral("255"));
        Click(*Dialog, IDCANCEL);
    });
    QCOMPARE(Dialog->DoModal(), IDCANCEL);
    // The copy changed, but the caller throws it away on IDCANCEL.
    QCOMPARE(Dialog->Display.FontSize, 14);
    QCOMPARE(Dialog->Display.FontColor, opened.FontColor);
}


// The stored font, also a face the machine lacks, is what the dialog opens
// at; given back unchanged it changes neither Display nor the face field.
void TestPropertyDialog::fontDialogOpensAtStoredFontAndGivenBackChangesNothing()
{
    Dialog->Display.FontSize = 11;
    // Bits 1, 2 and 4 make 7. The picker is told only of bold and italic, as weight 700 and the
    // italic flag; writing the style anew from its answer would give 3 and lose the extra bit.
    Dialog->Display.FontStyle = kFontStyleBold | kFontStyleItalic | 4;  // a hand-edited extra bit
    const DisplaySettings opened = Dialog->Display;
    const FontChoice stored{Cp932::ToQString(FontFaces::kPGothic), 110, 700, true};
    Fakes.FontAnswers = {stored};
    Dialog->show();
    Click(*Dialog, IDC_PROP_FONT_BROWSE);
    QCOMPARE(Fakes.FontInitials.size(), std::size_t(1));
    QCOMPARE(Fakes.FontInitials[0].Face, stored.Face);
    QCOMPARE(Fakes.FontInitials[0].PointSizeTenths, stored.PointSizeTenths);
    QCOMPARE(Fakes.FontInitials[0].Weight, stored.Weight);
    QCOMPARE(Fakes.FontInitials[0].Italic, stored.Italic);
    // Compares every byte of the structure, so a face rewritten with the same text but different
    // bytes after its terminator would fail as well.
    QCOMPARE(std::memcmp(&Dialog->Display, &opened, sizeof opened), 0);
    QCOMPARE(Dialog->ItemText(IDC_PROP_FONT_FACE), stored.Face);
}

// The picker starts where the panel reads the picture from.
void TestPropertyDialog::bitmapBrowseStartsAtTheFieldsPath_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("start");
    QTest::newRow("absolute-path") << QStringLiteral("/srv/pictures/夜空.bmp") << QStringLiteral("/srv/pictures/夜空.bmp");
    QTest::newRow("default-in-the-program-folder") << QStringLiteral("Default.bmp")
                                                   << QStringLiteral("/opt/kestrapad/Default.bmp");
    QTest::newRow("relative-folder-in-the-program-folder") << QStringLiteral("壁紙/夜空.bmp")
                                                           << QStringLiteral("/opt/kestrapad/壁紙/夜空.bmp");
    // An empty field is passed on as empty and is not turned into the program folder.
    QTest::newRow("empty") << QString() << QString();
}

void TestPropertyDialog::bitmapBrowseStartsAtTheFieldsPath()
{
    QFETCH(QString, field);
    QFETCH(QString, start);
    Dialog->show();
    Dialog->SetItemText(IDC_PROP_BMPFILE, field);
    // No file answer is scripted, which the fake treats as a cancelled picker.
    Click(*Dialog, IDC_PROP_BMP_BROWSE);
    QCOMPARE(Fakes.FileRequests.size(), std::size_t(1));
    QCOMPARE(Fakes.FileRequests[0].CurrentPath, start);
    QCOMPARE(Dialog->ItemText(IDC_PROP_BMPFILE), field);  // cancelled: the field keeps its text
}

// A path code page 932 cannot hold is told over the picker, which stays open
// for the next choice: one opening, one message, the second choice taken.
void TestPropertyDialog::refusedBitmapKeepsThePickerOpen()
{
    const QString refused = QStringLiteral("/srv/pictures/😀.bmp");
    Fakes.FileAnswers = {refused, QStringLiteral("/srv/pictures/夜空.bmp")};
    Dialog->show();
    Click(*Dialog, IDC_PROP_BMP_BROWSE);
    QCOMPARE(Fakes.FileRequests.size(), std::size_t(1));
    QCOMPARE(Fakes.Errors, QStringList{QStringLiteral("Kestrapad: このパスには使えない文字が含まれています:\n") + refused});
    QCOMPARE(Dialog->ItemText(IDC_PROP_BMPFILE), QStringLiteral("/srv/pictures/夜空.bmp"));
}

// Supplies the QApplication that widgets need. The moc output is included after it because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestPropertyDialog)
#include "tst_PropertyDialog.moc"
