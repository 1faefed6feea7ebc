#include "Cp932.h"
#include "Dialog.h"
#include "EditValidator.h"
#include "FontFaces.h"
#include "SystemColors.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

namespace {

constexpr int kFirstEdit = 1001;
constexpr int kSecondEdit = 1002;
constexpr int kThirdEdit = 1003;
const QString kOpenedText = QStringLiteral("Default.bmp");
const QString kLongText = QStringLiteral("/home/user/pictures/backgrounds/a-rather-long-folder-name/evening.bmp");

DialogTemplate EditTemplate()
{
    return DialogTemplate{900, QStringLiteral("テスト"), 120, 70, Cp932::ToQString(FontFaces::kPGothic), 9, true, false,
                          {
                              {ControlKind::Edit, kFirstEdit, QString(), 10, 10, 60, 12, kTabStop},
                              {ControlKind::Edit, kSecondEdit, QString(), 10, 26, 60, 12, kTabStop},
                              {ControlKind::Edit, kThirdEdit, QString(), 10, 42, 60, 12, kTabStop},
                          }};
}

// Fills its fields when shown, as the program's dialogs do.
class EditWindow : public Dialog {
public:
    EditWindow() : Dialog(EditTemplate()) {}

protected:
    void OnShowWindow() override
    {
        SetItemText(kFirstEdit, kOpenedText);
        SetItemText(kSecondEdit, kLongText);
        SetItemText(kThirdEdit, kLongText.left(12));
    }
};

QLineEdit* EditOf(const Dialog& dialog, int id)
{
    return qobject_cast<QLineEdit*>(dialog.Item(id));
}

bool ShowAndActivate(Dialog& dialog)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    return QTest::qWaitForWindowActive(&dialog);
}

// The left part of a field's text area as drawn, beside the frame.
QImage TextStart(QLineEdit& edit)
{
    return edit.grab().toImage().copy(QRect(3, 3, 40, edit.height() - 6));
}

bool HintShown()
{
    return QTest::qWaitFor([] { return QToolTip::isVisible() && QToolTip::text() == kUnholdableCharacterHint; }, 2000);
}

}  // namespace

class TestEditFields : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { UseFixedTestPalette(); }
    void cleanup() { QToolTip::hideText(); }
    void firstFieldIsSelectedWhenTheDialogOpens();
    void longTextShowsItsBeginning();
    void unholdableCharacterIsRefusedWithAHint();
    void pasteKeepsTheHoldableCharacters();
};

// Typing replaces the opened text instead of going after it.
void TestEditFields::firstFieldIsSelectedWhenTheDialogOpens()
{
    EditWindow dialog;
    QVERIFY(ShowAndActivate(dialog));
    QLineEdit* first = EditOf(dialog, kFirstEdit);
    QTRY_VERIFY(first->hasFocus());
    QCOMPARE(first->selectedText(), kOpenedText);
    QTest::keyClicks(first, QStringLiteral("XY"));
    QCOMPARE(first->text(), QStringLiteral("XY"));
}

// The field with the long text starts with the same pixels as the field that
// holds only its first characters.
void TestEditFields::longTextShowsItsBeginning()
{
    EditWindow dialog;
    QVERIFY(ShowAndActivate(dialog));
    QLineEdit* longField = EditOf(dialog, kSecondEdit);
    QLineEdit* shortField = EditOf(dialog, kThirdEdit);
    QVERIFY(longField->fontMetrics().horizontalAdvance(kLongText) > longField->width());
    QCOMPARE(longField->cursorPosition(), 0);
    QCOMPARE(TextStart(*longField), TextStart(*shortField));
}

void TestEditFields::unholdableCharacterIsRefusedWithAHint()
{
    EditWindow dialog;
    QVERIFY(ShowAndActivate(dialog));
    QLineEdit* first = EditOf(dialog, kFirstEdit);
    QTRY_VERIFY(first->hasFocus());
    QTest::keyClicks(first, QStringLiteral("a"));
    QVERIFY(!QToolTip::isVisible());
    QTest::sendKeyEvent(QTest::Click, first, Qt::Key_unknown, QStringLiteral("𠮷"), Qt::NoModifier);
    QCOMPARE(first->text(), QStringLiteral("a"));
    QVERIFY2(HintShown(), qPrintable(QToolTip::text()));
    QTest::sendKeyEvent(QTest::Click, first, Qt::Key_unknown, QStringLiteral("野"), Qt::NoModifier);
    QCOMPARE(first->text(), QStringLiteral("a野"));
}

// "𠮷野家 本店": 𠮷 (U+20BB7) has no code in code page 932; the rest stays,
// in its place, and the caret follows what was pasted.
void TestEditFields::pasteKeepsTheHoldableCharacters()
{
    EditWindow dialog;
    QVERIFY(ShowAndActivate(dialog));
    QLineEdit* first = EditOf(dialog, kFirstEdit);
    QTRY_VERIFY(first->hasFocus());
    first->setText(QStringLiteral("[]"));
    first->setCursorPosition(1);
    QApplication::clipboard()->setText(QStringLiteral("𠮷野家 本店😀"));
    QTest::keyClick(first, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(first->text(), QStringLiteral("[野家 本店]"));
    QCOMPARE(first->cursorPosition(), 6);
    QVERIFY(HintShown());
}

QTEST_MAIN(TestEditFields)
#include "tst_EditFields.moc"
