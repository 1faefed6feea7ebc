// SPDX-License-Identifier: MIT
#include "AccessibleParts.h"
#include "ControlIds.h"
#include "Dialog.h"
#include "Templates.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

QAccessibleInterface* AccessibleItem(const Dialog& dialog, int id)
{
    // The interface belongs to Qt's accessibility cache, so callers must not delete it.
    return QAccessible::queryAccessibleInterface(dialog.Item(id));
}

// Follows the field's Label relations and collects the names of the labelling widgets in the order
// the field reports them. namedByRowAndColumn compares the list in order, so for a menu field the
// row number has to come before the column heading.
QStringList LabelNames(QAccessibleInterface* field)
{
    QStringList names;
    for (const auto& relation : field->relations(QAccessible::Label))
        names << relation.first->text(QAccessible::Name);
    return names;
}

}  // namespace

// What a screen reader says of each field and button of the dialogs.
class TestControlNames : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void namedByRowAndColumn_data();
    void namedByRowAndColumn();
    void fieldTakesTextAsTypingDoes_data();
    void fieldTakesTextAsTypingDoes();
    void versionDialogIsReadable();
};

void TestControlNames::initTestCase()
{
    // QtTest runs this once before the other tests, so the accessibility support is in place
    // before a dialog is built and queried.
    InstallAccessibility();
}

void TestControlNames::namedByRowAndColumn_data()
{
    // The id helpers count rows from 0 while the spoken names count from 1: MenuNameId(2) is the
    // row read as "3 名前". A browse button beside a field is expected to carry the field's name
    // with 参照 after it, as in "3 リンク 参照".
    QTest::addColumn<int>("templateId");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("labels");  // of an edit field; a button has none
    const QStringList none;
    QTest::newRow("menu-name-row-3") << kMenuRegisterTemplateId << MenuNameId(2) << "3 名前" << QStringList{"3", "名前"};
    QTest::newRow("menu-link-row-3") << kMenuRegisterTemplateId << MenuLinkId(2) << "3 リンク"
                                     << QStringList{"3", "リンク"};
    QTest::newRow("menu-icon-row-15") << kMenuRegisterTemplateId << MenuIconFileId(14) << "15 アイコン"
                                      << QStringList{"15", "アイコン"};
    QTest::newRow("menu-link-browse-row-3") << kMenuRegisterTemplateId << MenuLinkBrowseId(2) << "3 リンク 参照" << none;
    QTest::newRow("menu-icon-browse-row-1") << kMenuRegisterTemplateId << MenuIconBrowseId(0) << "1 アイコン 参照"
                                            << none;
    // An edit field too, yet no label points at it: the name must be there although the label list
    // is empty.
    QTest::newRow("menu-page-name") << kMenuRegisterTemplateId << IDC_MENU_PAGE_NAME << "ページ名" << none;
    QTest::newRow("menu-next-keeps-its-text") << kMenuRegisterTemplateId << IDC_MENU_NEXT << "Next>>" << none;
    QTest::newRow("menu-register-keeps-its-text") << kMenuRegisterTemplateId << IDOK << "登録" << none;
    QTest::newRow("quick-link-row-2") << kQuickRegisterTemplateId << QuickLinkId(1) << "2 リンク"
                                      << QStringList{"2", "リンク"};
    QTest::newRow("quick-browse-row-2") << kQuickRegisterTemplateId << QuickBrowseId(1) << "2 リンク 参照" << none;
    QTest::newRow("property-bitmap") << kPropertyTemplateId << IDC_PROP_BMPFILE << "背景ビットマップ"
                                     << QStringList{"背景ビットマップ"};
    QTest::newRow("property-bitmap-browse") << kPropertyTemplateId << IDC_PROP_BMP_BROWSE << "背景ビットマップ 参照"
                                            << none;
    QTest::newRow("property-font-face") << kPropertyTemplateId << IDC_PROP_FONT_FACE << "フォント"
                                        << QStringList{"フォント"};
    QTest::newRow("property-font-green") << kPropertyTemplateId << IDC_PROP_FONT_G << "フォントカラー G"
                                         << QStringList{"フォントカラー", "G"};
    QTest::newRow("property-back-blue") << kPropertyTemplateId << IDC_PROP_BK_B << "背景色 B"
                                        << QStringList{"背景色", "B"};
    QTest::newRow("property-font-colour-browse") << kPropertyTemplateId << IDC_PROP_FONTCOLOR_BROWSE
                                                 << "フォントカラー 参照" << none;
    QTest::newRow("property-ok-keeps-its-text") << kPropertyTemplateId << IDOK << "OK" << none;
}

void TestControlNames::namedByRowAndColumn()
{
    QFETCH(int, templateId);
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(QStringList, labels);

    Dialog dialog(FindDialogTemplate(templateId));
    QAccessibleInterface* control = AccessibleItem(dialog, id);
    QVERIFY(control);
    QCOMPARE(control->text(QAccessible::Name), name);
    // The branch goes by the real widget class, not by the data row, so the page-name field lands
    // here and its empty label list is checked. For a button the labels column is not looked at.
    if (qobject_cast<QLineEdit*>(dialog.Item(id))) {
        QCOMPARE(control->role(), QAccessible::EditableText);
        QCOMPARE(LabelNames(control), labels);
    } else {
        QCOMPARE(control->role(), QAccessible::Button);
    }
}

// A text set by a screen reader passes the field's own checks: what code
// page 932 cannot hold is dropped, a read-only field and a field too narrow
// for the text refuse it.
void TestControlNames::fieldTakesTextAsTypingDoes_data()
{
    QTest::addColumn<int>("templateId");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("taken");
    QTest::newRow("plain-name") << kMenuRegisterTemplateId << MenuNameId(0) << "メモ帳" << "メモ帳";
    // The emoji is two UTF-16 units; both have to go, leaving "ab" with no half of the pair in
    // between.
    QTest::newRow("unholdable-dropped") << kMenuRegisterTemplateId << MenuLinkId(0) << "a\U0001F600b" << "ab";
    QTest::newRow("read-only-refuses") << kPropertyTemplateId << IDC_PROP_FONT_FACE << "Serif" << "";
    // Empty, not a shorter number: the text is refused whole rather than cut to the digits that
    // fit.
    QTest::newRow("too-wide-refused") << kPropertyTemplateId << IDC_PROP_FONT_R << "1234567890" << "";
}

void TestControlNames::fieldTakesTextAsTypingDoes()
{
    QFETCH(int, templateId);
    QFETCH(int, id);
    QFETCH(QString, given);
    QFETCH(QString, taken);

    Dialog dialog(FindDialogTemplate(templateId));
    QAccessibleInterface* field = AccessibleItem(dialog, id);
    QVERIFY(field->editableTextInterface() && field->textInterface());
    // Replaces from 0 to the current length, so the given text takes the place of the whole
    // content in one edit. The fields start empty here, which is why a refused text leaves "".
    field->editableTextInterface()->replaceText(0, field->textInterface()->characterCount(), given);
    // Read back through the dialog and through the accessibility interface, so that both must
    // agree on what was taken.
    QCOMPARE(dialog.ItemText(id), taken);
    QCOMPARE(field->textInterface()->text(0, field->textInterface()->characterCount()), taken);
}

// The three lines are read as they are written, the picture by what it shows.
void TestControlNames::versionDialogIsReadable()
{
    Dialog dialog(VersionTemplate());
    QStringList texts;
    QString picture;
    // The labels come in the order of the dialog's child list, and the comparison below is
    // ordered, so the text controls must be created in the template's order.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(label);
        if (readable->role() == QAccessible::Graphic)
            picture = readable->text(QAccessible::Name);
        else
            texts << readable->text(QAccessible::Name);
    }
    QStringList written;
    for (const ControlTemplate& control : VersionTemplate().Controls)
        if (control.Kind == ControlKind::Text)
            written << control.Text;
    QCOMPARE(texts, written);
    QCOMPARE(picture, VersionTemplate().Controls.front().SpokenName);
    // Without this, a picture that was not found and a template without a spoken name would both
    // give an empty string and compare equal above.
    QVERIFY(!picture.isEmpty());
}

QTEST_MAIN(TestControlNames)
#include "tst_ControlNames.moc"
