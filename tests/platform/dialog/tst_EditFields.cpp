// SPDX-License-Identifier: MIT
#include "Cp932.h"
#include "Dialog.h"
#include "EditValidator.h"
#include "FontFaces.h"
#include "SystemColors.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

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

// The window that shows the refusal's hint, while it shows.
QLabel* ShownHint()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* label = qobject_cast<QLabel*>(window);
        if (label && label->isVisible() && label->text() == kUnholdableCharacterHint)
            return label;
    }
    return nullptr;
}

bool HintShown()
{
    return QTest::qWaitFor([] { return ShownHint() != nullptr; }, 2000);
}

QRect GlobalRect(const QWidget& widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

}  // namespace

class TestEditFields : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { UseFixedTestPalette(); }
    void cleanup()
    {
        if (QLabel* hint = ShownHint())
            hint->hide();
    }
    void firstFieldIsSelectedWhenTheDialogOpens();
    void longTextShowsItsBeginning();
    void unholdableCharacterIsRefusedWithAHint();
    void pasteKeepsTheHoldableCharacters();
    void hintLetsClicksAndFocusThrough();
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
    QVERIFY(!ShownHint());
    QTest::sendKeyEvent(QTest::Click, first, Qt::Key_unknown, QStringLiteral("𠮷"), Qt::NoModifier);
    QCOMPARE(first->text(), QStringLiteral("a"));
    QVERIFY(HintShown());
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

// Pasted into a field and at once a click on the field below: the hint sits
// clear of both fields and takes neither the click nor the focus, so the
// next letter goes to the field clicked.
void TestEditFields::hintLetsClicksAndFocusThrough()
{
    EditWindow dialog;
    QVERIFY(ShowAndActivate(dialog));
    QLineEdit* second = EditOf(dialog, kSecondEdit);
    QLineEdit* third = EditOf(dialog, kThirdEdit);
    second->setFocus();
    QTRY_VERIFY(second->hasFocus());
    second->setText(QStringLiteral("name"));
    QApplication::clipboard()->setText(QStringLiteral("😀"));
    QTest::keyClick(second, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(HintShown());

    QLabel* hint = ShownHint();
    QVERIFY(hint->windowHandle());
    QVERIFY(hint->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    QVERIFY(hint->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QVERIFY(hint->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QRect shown = hint->frameGeometry();
    QVERIFY2(!shown.intersects(GlobalRect(*second)) && !shown.intersects(GlobalRect(*third)),
             qPrintable(QStringLiteral("hint at %1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
    QCOMPARE(QApplication::activeWindow(), &dialog);
    QVERIFY(second->hasFocus());

    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, third->mapTo(&dialog, third->rect().center()));
    QTRY_VERIFY(third->hasFocus());
    third->end(false);
    QTest::keyClick(dialog.windowHandle(), Qt::Key_X, Qt::NoModifier);
    QCOMPARE(third->text(), kLongText.left(12) + QStringLiteral("x"));
    QCOMPARE(second->text(), QStringLiteral("name"));
}

QTEST_MAIN(TestEditFields)
#include "tst_EditFields.moc"
