// SPDX-License-Identifier: MIT
#include "Cp932.h"
#include "Dialog.h"
#include "FakeWindowSystem.h"
#include "FontFaces.h"
#include "SystemColors.h"

#include <QCloseEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <vector>

namespace {

constexpr int kTestTemplateId = 900;
constexpr int kNameEdit = 1001;
constexpr int kNumberEdit = 1002;
constexpr int kNarrowEdit = 1003;
constexpr int kStillOpen = 77;
constexpr int kTimerA = 7;
constexpr int kTimerB = 9;

DialogTemplate MakeTemplate(bool caption, bool systemMenu)
{
    return DialogTemplate{kTestTemplateId, QStringLiteral("テスト"), 120, 80, Cp932::ToQString(FontFaces::kPGothic), 9,
                          caption, systemMenu,
                          {
                              {ControlKind::Edit, kNameEdit, QString(), 10, 10, 100, 12, kTabStop},
                              {ControlKind::Edit, kNumberEdit, QString(), 10, 26, 40, 12, kTabStop | kAlignRight},
                              {ControlKind::Edit, kNarrowEdit, QString(), 60, 26, 20, 12, kNoAutoScroll},
                              {ControlKind::SunkenLabel, kNoControlId, QStringLiteral("1"), 2, 10, 7, 12},
                              {ControlKind::Button, IDOK, QStringLiteral("OK"), 10, 50, 40, 14},
                              {ControlKind::Button, IDCANCEL, QStringLiteral("キャンセル"), 60, 50, 40, 14},
                          }};
}

class TestWindow : public Dialog {
public:
    explicit TestWindow(bool caption = true, bool systemMenu = false) : Dialog(MakeTemplate(caption, systemMenu)) {}
    TestWindow(bool caption, bool systemMenu, WindowSystem& windows) : Dialog(MakeTemplate(caption, systemMenu), windows) {}

    bool DropKeys = true;
    bool MoveOnPress = false;
    std::vector<int> Commands, Timers, EditFocus;
    std::vector<QRect> Proposals;
    int Paints = 0, Releases = 0;

protected:
    void OnCommand(int id) override
    {
        Commands.push_back(id);
        Dialog::OnCommand(id);
    }
    void OnTimer(int id) override { Timers.push_back(id); }
    void OnPaint() override { ++Paints; }
    void OnEditFocus(int id) override { EditFocus.push_back(id); }
    void OnLButtonDown(const QPoint&) override
    {
        if (MoveOnPress)
            PostSystemMove();
    }
    void OnLButtonUp(const QPoint&) override { ++Releases; }
    // Keeps the window's left edge at x >= 100, as a snapping handler would.
    void OnMoving(QRect& proposed) override
    {
        Proposals.push_back(proposed);
        if (proposed.left() < 100)
            proposed.moveLeft(100);
    }
    bool PreTranslateKey(const QKeyEvent&) override { return DropKeys; }
};

class OwnedWindow : public Dialog {
public:
    OwnedWindow(Dialog& owner) : Dialog(MakeTemplate(true, true), &owner) {}
};

QLineEdit* EditOf(const Dialog& dialog, int id)
{
    return qobject_cast<QLineEdit*>(dialog.Item(id));
}

bool ShowAndActivate(Dialog& dialog)
{
    dialog.Create();
    dialog.activateWindow();
    return QTest::qWaitForWindowActive(&dialog);
}

}  // namespace

Q_DECLARE_METATYPE(WindowFrame)

class TestDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { UseFixedTestPalette(); }
    void dialogUnitsFollowTheFont();
    void itemsById();
    void textReadCutsBeforeLeadByte_data();
    void textReadCutsBeforeLeadByte();
    void itemInt_data();
    void itemInt();
    void editsRefuseWhatCannotBeHeld();
    void narrowEditTakesWhatFits_data();
    void narrowEditTakesWhatFits();
    void keysNeverEndTheDialog_data();
    void keysNeverEndTheDialog();
    void closeRequest_data();
    void closeRequest();
    void timersFireWithTheirIds();
    void invalidateCoalesces();
    void surfaceIsWhatIsShown();
    void captionlessWindowSizeAtShow();
    void moveLoopFollowsPointer();
    void editFocusReportsId();
    void frameAskedBeforeTheMap_data();
    void frameAskedBeforeTheMap();
    void ownedDialogCentredWithItsOwnersFrame();
};

// The template's font, "ＭＳ Ｐゴシック" at 9 points, is IPAPGothic here (the
// packages pin it) at 12 pixels: its 52 letters are 368 pixels wide, so the
// base width is (368 / 26 + 1) / 2 = 7 pixels, and its height is 13.
void TestDialog::dialogUnitsFollowTheFont()
{
    TestWindow dialog;
    QCOMPARE(QFontInfo(dialog.font()).family(), QStringLiteral("IPAPGothic"));
    QCOMPARE(dialog.font().pixelSize(), 12);
    QCOMPARE(dialog.DialogUnitsToPixels(4, 8), QPoint(7, 13));
    QCOMPARE(dialog.DialogUnitsToPixels(40, 80), QPoint(70, 130));
    // Halves round away from zero: 10 * 7 / 4 = 17.5 and 110 * 7 / 4 = 192.5
    // make 18 and 193; 10 * 13 / 8 = 16.25 and 22 * 13 / 8 = 35.75 make 16 and 36.
    QCOMPARE(dialog.Item(kNameEdit)->geometry(), QRect(18, 16, 175, 20));
    QCOMPARE(dialog.size(), QSize(210, 130));
}

void TestDialog::itemsById()
{
    TestWindow dialog;
    QVERIFY(EditOf(dialog, kNameEdit));
    QVERIFY(EditOf(dialog, kNarrowEdit));
    auto ok = qobject_cast<QPushButton*>(dialog.Item(IDOK));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(!ok->isDefault() && !ok->autoDefault());
    QCOMPARE(ok->focusPolicy(), Qt::NoFocus);
    QCOMPARE(EditOf(dialog, kNameEdit)->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(EditOf(dialog, kNarrowEdit)->focusPolicy(), Qt::ClickFocus);
    QVERIFY(EditOf(dialog, kNumberEdit)->alignment() & Qt::AlignRight);
    QCOMPARE(dialog.Item(kNoControlId), nullptr);
    QCOMPARE(dialog.Item(4242), nullptr);
    dialog.EnableItem(IDOK, false);
    QVERIFY(!dialog.IsItemEnabled(IDOK));
    QVERIFY(dialog.IsItemEnabled(IDCANCEL));
}

void TestDialog::textReadCutsBeforeLeadByte_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("whole") << 16 << QByteArray("a\x83\x81\x83\x6a");
    QTest::newRow("cut-inside-second") << 5 << QByteArray("a\x83\x81");
    QTest::newRow("cut-after-first") << 4 << QByteArray("a\x83\x81");
    QTest::newRow("cut-inside-first") << 3 << QByteArray("a");
    QTest::newRow("terminator-only") << 1 << QByteArray();
}

void TestDialog::textReadCutsBeforeLeadByte()
{
    QFETCH(int, size);
    QFETCH(QByteArray, expected);
    TestWindow dialog;
    dialog.SetItemTextA(kNameEdit, "a\x83\x81\x83\x6a");  // aメニ
    QCOMPARE(dialog.ItemText(kNameEdit), QStringLiteral("aメニ"));
    char buffer[20];
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    dialog.GetItemTextA(kNameEdit, buffer, static_cast<std::size_t>(size));
    QCOMPARE(QByteArray(buffer), expected);
    QCOMPARE(buffer[size], 'x');
}

void TestDialog::itemInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("leading-spaces") << QStringLiteral(" 12") << 12;
    QTest::newRow("letters") << QStringLiteral("abc") << 0;
    QTest::newRow("negative") << QStringLiteral("-1") << -1;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("too-large") << QStringLiteral("99999999999") << 0;
}

void TestDialog::itemInt()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    TestWindow dialog;
    dialog.SetItemText(kNumberEdit, text);
    QCOMPARE(dialog.GetItemInt(kNumberEdit), value);
}

void TestDialog::editsRefuseWhatCannotBeHeld()
{
    TestWindow dialog;
    dialog.DropKeys = false;
    QVERIFY(ShowAndActivate(dialog));
    QLineEdit* name = EditOf(dialog, kNameEdit);
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("a"));
    QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QStringLiteral("メ"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QStringLiteral("한"), Qt::NoModifier);
    QCOMPARE(name->text(), QStringLiteral("aメ"));

    QLineEdit* narrow = EditOf(dialog, kNarrowEdit);
    narrow->setFocus();
    QTest::keyClicks(narrow, QString(40, QLatin1Char('W')));
    QVERIFY(!narrow->text().isEmpty());
    QVERIFY2(narrow->text().size() < 40, qPrintable(narrow->text()));
    QVERIFY(QFontMetrics(narrow->font()).horizontalAdvance(narrow->text()) < narrow->width());
}

void TestDialog::narrowEditTakesWhatFits_data()
{
    QTest::addColumn<QChar>("character");
    QTest::addColumn<int>("fitting");

    // The field is 35 px wide; its frame and QLineEdit's own margins leave
    // 29 px for the text, in IPAPGothic at 12 px.
    QTest::newRow("wide-letters-11-px") << QChar(u'W') << 2;
    QTest::newRow("digits-8-px") << QChar(u'0') << 3;
    QTest::newRow("narrow-letters-3-px") << QChar(u'i') << 9;
}

// Counted, not measured against the field: a fit width a few pixels too
// generous lets one more character in that the field then scrolls away.
void TestDialog::narrowEditTakesWhatFits()
{
    QFETCH(QChar, character);
    QFETCH(int, fitting);
    TestWindow dialog;
    dialog.DropKeys = false;
    QVERIFY(ShowAndActivate(dialog));
    QLineEdit* narrow = EditOf(dialog, kNarrowEdit);
    QCOMPARE(narrow->width(), 35);
    narrow->setFocus();
    QTest::keyClicks(narrow, QString(40, character));
    QCOMPARE(narrow->text(), QString(fitting, character));
}

void TestDialog::keysNeverEndTheDialog_data()
{
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("escape-dropped") << true << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("enter-dropped") << true << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("alt-f4-dropped") << true << int(Qt::Key_F4) << int(Qt::AltModifier);
    QTest::newRow("escape-passed") << false << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("enter-passed") << false << int(Qt::Key_Enter) << int(Qt::NoModifier);
}

void TestDialog::keysNeverEndTheDialog()
{
    QFETCH(bool, dropped);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TestWindow dialog;
    dialog.DropKeys = dropped;
    QTimer::singleShot(0, &dialog, [&] {
        QLineEdit* name = EditOf(dialog, kNameEdit);
        name->setFocus();
        QTest::keyClick(name, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTest::keyClick(&dialog, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        dialog.EndDialog(kStillOpen);
    });
    QCOMPARE(dialog.DoModal(), kStillOpen);
    QVERIFY(dialog.Commands.empty());
}

void TestDialog::closeRequest_data()
{
    QTest::addColumn<bool>("caption");
    QTest::addColumn<bool>("systemMenu");
    QTest::addColumn<int>("result");
    QTest::newRow("close-box") << true << true << IDCANCEL;
    QTest::newRow("caption-without-system-menu") << true << false << kStillOpen;
    QTest::newRow("frameless") << false << false << kStillOpen;
}

void TestDialog::closeRequest()
{
    QFETCH(bool, caption);
    QFETCH(bool, systemMenu);
    QFETCH(int, result);
    TestWindow dialog(caption, systemMenu);
    QTimer::singleShot(0, &dialog, [&] {
        QCloseEvent request;  // what the window manager's close box and Alt+F4 send
        QCoreApplication::sendEvent(dialog.windowHandle(), &request);
        if (dialog.isVisible())
            dialog.EndDialog(kStillOpen);
    });
    QCOMPARE(dialog.DoModal(), result);
}

void TestDialog::timersFireWithTheirIds()
{
    TestWindow dialog;
    dialog.SetTimer(kTimerA, 60 * 1000);
    dialog.SetTimer(kTimerA, 5);  // setting an id again restarts it with the new period
    dialog.SetTimer(kTimerB, 10);
    QTRY_VERIFY(std::count(dialog.Timers.begin(), dialog.Timers.end(), kTimerA) >= 1 &&
                std::count(dialog.Timers.begin(), dialog.Timers.end(), kTimerB) >= 1);
    dialog.KillTimer(kTimerA);
    dialog.KillTimer(kTimerB);
    const std::size_t fired = dialog.Timers.size();
    QCoreApplication::processEvents();
    QCOMPARE(dialog.Timers.size(), fired);
}

void TestDialog::invalidateCoalesces()
{
    TestWindow dialog;
    dialog.Invalidate();
    dialog.Invalidate();
    dialog.Invalidate();
    QCOMPARE(dialog.Paints, 0);
    QTRY_COMPARE(dialog.Paints, 1);
    QCoreApplication::processEvents();
    QCOMPARE(dialog.Paints, 1);
    dialog.Invalidate();
    QTRY_COMPARE(dialog.Paints, 2);
}

void TestDialog::surfaceIsWhatIsShown()
{
    TestWindow dialog(false, false);
    dialog.Surface().Image().fill(qRgb(1, 2, 3));
    dialog.MoveWindow(QRect(10, 20, dialog.width() + 30, 50), false);
    QCOMPARE(dialog.Surface().Image().size(), QSize(dialog.width(), 50));
    {
        DrawingSurface surface(dialog.Surface());
        surface.FillRect(QRect(5, 5, 4, 4), QColor(kTestActiveCaption));
    }
    const QImage shown = dialog.grab().toImage();
    QCOMPARE(shown.pixel(6, 6), kTestActiveCaption);
    QCOMPARE(shown.pixel(1, 1), qRgb(1, 2, 3));
    QCOMPARE(shown.pixel(dialog.width() - 1, 40), kTestBtnFace);  // the newly exposed part
}

// Without a caption the template size waits for the show, and yields to a place given before it.
void TestDialog::captionlessWindowSizeAtShow()
{
    TestWindow unsized(false, false);
    unsized.Create();
    const QPoint templateSize = unsized.DialogUnitsToPixels(120, 80);
    QCOMPARE(unsized.size(), QSize(templateSize.x(), templateSize.y()));

    TestWindow placed(false, false);
    placed.MoveWindow(QRect(30, 40, 184, 260), false);
    placed.Create();
    QCOMPARE(placed.geometry(), QRect(30, 40, 184, 260));
}

void TestDialog::moveLoopFollowsPointer()
{
    TestWindow dialog(false, false);
    dialog.MoveOnPress = true;
    dialog.MoveWindow(QRect(200, 100, 80, 60), false);
    dialog.Create();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWindow* window = dialog.windowHandle();
    const QPoint start = dialog.mapToGlobal(QPoint(5, 5));
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();  // the posted move starts

    auto moveTo = [&](const QPoint& global) { QTest::mouseMove(window, global - dialog.geometry().topLeft()); };
    moveTo(start + QPoint(30, 10));
    QTRY_COMPARE(dialog.geometry().topLeft(), QPoint(230, 110));
    moveTo(start + QPoint(-150, 20));  // OnMoving holds the left edge at 100
    QTRY_COMPARE(dialog.geometry().topLeft(), QPoint(100, 120));
    moveTo(start + QPoint(-140, 20));  // measured from the last accepted place
    QTRY_COMPARE(dialog.geometry().topLeft(), QPoint(110, 120));
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(-140, 20) - dialog.geometry().topLeft());
    QCOMPARE(dialog.Releases, 0);
    QCOMPARE(dialog.Proposals.front(), QRect(230, 110, 80, 60));

    QTest::mouseMove(window, QPoint(10, 10));
    QCOMPARE(dialog.geometry().topLeft(), QPoint(110, 120));
    dialog.MoveOnPress = false;
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(dialog.Releases, 1);
}

void TestDialog::editFocusReportsId()
{
    TestWindow dialog;
    QVERIFY(ShowAndActivate(dialog));
    dialog.FocusItem(kNumberEdit);
    QTRY_VERIFY(std::count(dialog.EditFocus.begin(), dialog.EditFocus.end(), kNumberEdit) == 1);
}

void TestDialog::frameAskedBeforeTheMap_data()
{
    QTest::addColumn<bool>("caption");
    QTest::addColumn<bool>("systemMenu");
    QTest::addColumn<WindowFrame>("frame");
    QTest::newRow("close-box") << true << true << WindowFrame::TitleWithClose;
    QTest::newRow("caption-without-system-menu") << true << false << WindowFrame::Title;
    QTest::newRow("frameless") << false << false << WindowFrame::None;
}

// The template's frame, asked once per show before the window is mapped;
// a dialog never asks for the panel's states.
void TestDialog::frameAskedBeforeTheMap()
{
    QFETCH(bool, caption);
    QFETCH(bool, systemMenu);
    QFETCH(WindowFrame, frame);
    FakeWindowSystem windows;
    TestWindow dialog(caption, systemMenu, windows);
    QCOMPARE(&dialog.Windows(), &windows);
    dialog.Create();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(windows.Frames.size(), std::size_t(1));
    QCOMPARE(windows.Frames[0].Window, &dialog);
    QCOMPARE(windows.Frames[0].Frame, frame);
    QVERIFY(!windows.Frames[0].Mapped);
    QVERIFY(windows.PanelStates.empty());
}

// A dialog owned by a Dialog asks its owner's window system, and its frame as
// that tells it is centred on the owner.
void TestDialog::ownedDialogCentredWithItsOwnersFrame()
{
    FakeWindowSystem windows;
    windows.Extents = QMargins(4, 30, 4, 4);
    TestWindow owner(false, false, windows);
    owner.MoveWindow(QRect(300, 200, 400, 300), false);
    owner.Create();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    OwnedWindow owned(owner);
    QCOMPARE(&owned.Windows(), &windows);
    QRect placed;
    QTimer::singleShot(0, &owned, [&] {
        placed = owned.geometry();
        owned.EndDialog(IDOK);
    });
    QCOMPARE(owned.DoModal(), IDOK);
    QCOMPARE(windows.Frames.back().Window, &owned);
    const QPoint offCentre = placed.marginsAdded(windows.Extents).center() - owner.frameGeometry().center();
    QVERIFY2(offCentre.manhattanLength() <= 1, qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
}

QTEST_MAIN(TestDialog)
#include "tst_Dialog.moc"
