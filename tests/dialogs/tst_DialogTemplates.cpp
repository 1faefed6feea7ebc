// SPDX-License-Identifier: MIT
#include "ControlIds.h"
#include "Cp932.h"
#include "Dialog.h"
#include "DialogTemplate.h"
#include "FontFaces.h"
#include "LauncherData.h"
#include "Templates.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <vector>

// Checks that dialogs built from their templates get the expected geometry, captions, fonts, close
// boxes and keyboard focus rules. Each test function takes its rows from the _data function of the
// same name, looks the template up by id, and builds a fresh Dialog that is inspected without
// being shown. The expected pixel values hold for one pinned font, so the tests that measure
// pixels compare the resolved font family before they compare sizes. The focus tests read the
// widgets' focus policies and the focus chain directly, with no key events.
class TestDialogTemplates : public QObject {
    Q_OBJECT
private slots:
    void controlsAtTheirDialogUnits_data();
    void controlsAtTheirDialogUnits();
    void captionsFontAndCloseBox_data();
    void captionsFontAndCloseBox();
    void tabOrder_data();
    void tabOrder();
    void buttonsAreNeitherTabStopsNorDefault_data();
    void buttonsAreNeitherTabStopsNorDefault();
};

namespace {
// The templates' font, "ＭＳ Ｐゴシック" at 9 points, is IPAPGothic at 12 pixels
// here (the packages pin it); its base units are 7 x 13 pixels, so the pixels
// below are the templates' dialog units times 7 / 4 across and 13 / 8 down,
// halves rounded away from zero.
const QString kPinnedFace = QStringLiteral("IPAPGothic");

// Rows for the button test; a template left out of this list is not covered there.
const int kTemplateIds[] = {kVersionTemplateId, kMenuRegisterTemplateId, kPropertyTemplateId, kQuickRegisterTemplateId,
                            kShutdownTemplateId};
}  // namespace

void TestDialogTemplates::controlsAtTheirDialogUnits_data()
{
    QTest::addColumn<int>("templateId");
    QTest::addColumn<int>("controlId");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("pixels");
    QTest::newRow("menu-page-name") << kMenuRegisterTemplateId << IDC_MENU_PAGE_NAME << "" << QRect(98, 380, 102, 23);
    QTest::newRow("menu-back") << kMenuRegisterTemplateId << IDC_MENU_BACK << "<<Back" << QRect(7, 380, 88, 23);
    QTest::newRow("menu-next") << kMenuRegisterTemplateId << IDC_MENU_NEXT << "Next>>" << QRect(203, 380, 88, 23);
    QTest::newRow("menu-register") << kMenuRegisterTemplateId << IDOK << "登録" << QRect(427, 380, 88, 23);
    // One pixel narrower than the register button although both are 50 units wide, because the
    // edges are rounded, not the width: left 298 units is 521.5, rounded to 522, right 348 units
    // is 609, and 609 - 522 = 87. For the register button 244 units is 427 and 294 units is 514.5,
    // rounded to 515, which gives 88.
    QTest::newRow("menu-cancel") << kMenuRegisterTemplateId << IDCANCEL << "ｷｬﾝｾﾙ" << QRect(522, 380, 87, 23);
    QTest::newRow("menu-row-1-label") << kMenuRegisterTemplateId << 1037 << "1" << QRect(9, 33, 70, 19);
    // Rows are 14 units apart and 12 high. Row 1 runs from 20 to 32 units, 32.5 to 52 pixels, so
    // 33 and 19 high; row 15 runs from 216 to 228 units, 351 to 370.5 pixels, so 20 high.
    QTest::newRow("menu-row-15-label") << kMenuRegisterTemplateId << 1051 << "15" << QRect(9, 351, 70, 20);
    // The ids are written as numbers to pin the numbering itself: the fields take three ids per
    // row, so the link of row 7 is 1053 + 6 * 3 = 1071, and its icon file is the next id.
    QTest::newRow("menu-row-7-link") << kMenuRegisterTemplateId << 1071 << "" << QRect(200, 169, 168, 20);
    QTest::newRow("menu-row-7-link-browse") << kMenuRegisterTemplateId << 1109 << "参照" << QRect(369, 169, 35, 20);
    QTest::newRow("menu-row-7-icon-file") << kMenuRegisterTemplateId << 1072 << "" << QRect(408, 169, 168, 20);
    QTest::newRow("menu-row-15-icon-browse") << kMenuRegisterTemplateId << 1126 << "参照" << QRect(579, 351, 35, 20);
    QTest::newRow("quick-row-2-name") << kQuickRegisterTemplateId << 1054 << "" << QRect(77, 55, 114, 20);
    QTest::newRow("quick-row-3-browse") << kQuickRegisterTemplateId << 1099 << "参照" << QRect(364, 78, 35, 20);
    QTest::newRow("quick-cancel") << kQuickRegisterTemplateId << IDCANCEL << "ｷｬﾝｾﾙ" << QRect(312, 106, 87, 22);
    QTest::newRow("property-bitmap") << kPropertyTemplateId << IDC_PROP_BMPFILE << "" << QRect(89, 11, 163, 20);
    QTest::newRow("property-font-face") << kPropertyTemplateId << IDC_PROP_FONT_FACE << "" << QRect(89, 37, 163, 20);
    QTest::newRow("property-background-blue") << kPropertyTemplateId << IDC_PROP_BK_B << "" << QRect(217, 86, 35, 20);
    QTest::newRow("property-background-browse") << kPropertyTemplateId << IDC_PROP_BKCOLOR_BROWSE << "参照"
                                                << QRect(257, 86, 32, 21);
    QTest::newRow("property-ok") << kPropertyTemplateId << IDOK << "OK" << QRect(109, 122, 87, 23);
    QTest::newRow("shutdown-power-off") << kShutdownTemplateId << IDC_SHUTDOWN_POWEROFF << "電源を切る"
                                        << QRect(39, 50, 248, 26);
    QTest::newRow("shutdown-reboot") << kShutdownTemplateId << IDC_SHUTDOWN_REBOOT << "再起動" << QRect(39, 115, 248, 26);
    QTest::newRow("version-ok") << kVersionTemplateId << IDOK << "OK" << QRect(278, 62, 67, 21);
}

void TestDialogTemplates::controlsAtTheirDialogUnits()
{
    QFETCH(int, templateId);
    QFETCH(int, controlId);
    QFETCH(QString, text);
    QFETCH(QRect, pixels);
    Dialog dialog(FindDialogTemplate(templateId));
    // Comes first so that a machine with another font fails on the family name and not on a
    // puzzling rectangle.
    QCOMPARE(QFontInfo(dialog.font()).family(), kPinnedFace);
    QWidget* control = dialog.Item(controlId);
    QVERIFY2(control, qPrintable(QStringLiteral("no control %1").arg(controlId)));
    QCOMPARE(control->geometry(), pixels);
    QCOMPARE(dialog.ItemText(controlId), text);
}

void TestDialogTemplates::captionsFontAndCloseBox_data()
{
    QTest::addColumn<int>("templateId");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("pixels");  // of 203 x 57 dialog units and so on
    QTest::addColumn<bool>("closeBox");
    // 203 * 7 / 4 = 355.25 gives 355, and 57 * 13 / 8 = 92.625 gives 93.
    QTest::newRow("version") << kVersionTemplateId << "ﾊﾞｰｼﾞｮﾝ情報" << QSize(355, 93) << true;
    QTest::newRow("menu-registration") << kMenuRegisterTemplateId << "メニュー登録" << QSize(621, 411) << false;
    QTest::newRow("properties") << kPropertyTemplateId << "プロパティ" << QSize(303, 154) << false;
    QTest::newRow("quick-registration") << kQuickRegisterTemplateId << "Quickﾒﾆｭｰ登録" << QSize(410, 138) << false;
    QTest::newRow("end-session") << kShutdownTemplateId << "ｳｨﾝﾄﾞｳｽﾞの終了" << QSize(327, 164) << true;
}

void TestDialogTemplates::captionsFontAndCloseBox()
{
    QFETCH(int, templateId);
    QFETCH(QString, caption);
    QFETCH(QSize, pixels);
    QFETCH(bool, closeBox);
    // The template's own data is checked first, then the dialog made from it, so a failure tells
    // which of the two is wrong.
    const DialogTemplate& t = FindDialogTemplate(templateId);
    QCOMPARE(t.Id, templateId);
    QCOMPARE(t.FontFace, Cp932::ToQString(FontFaces::kPGothic));
    QCOMPARE(t.FontPointSize, 9);
    QVERIFY(t.HasCaption);
    QCOMPARE(t.HasSystemMenu, closeBox);
    Dialog dialog(t);
    QCOMPARE(dialog.windowTitle(), caption);
    QCOMPARE(QFontInfo(dialog.font()).family(), kPinnedFace);
    // QWidget::size leaves out the window frame, so this is the area inside the caption and
    // borders.
    QCOMPARE(dialog.size(), pixels);
    QCOMPARE(bool(dialog.windowFlags() & Qt::WindowCloseButtonHint), closeBox);
}

void TestDialogTemplates::tabOrder_data()
{
    QTest::addColumn<int>("templateId");
    QTest::addColumn<std::vector<int>>("order");
    std::vector<int> menu;
    // Name, link and icon file of one row before the next row; the browse buttons and the
    // page-name field must not turn up in between.
    for (int row = 0; row < kEntriesPerPage; ++row)
        menu.insert(menu.end(), {MenuNameId(row), MenuLinkId(row), MenuIconFileId(row)});
    QTest::newRow("menu-registration-rows-then-back-to-first") << kMenuRegisterTemplateId << menu;
    QTest::newRow("quick-registration")
        << kQuickRegisterTemplateId << std::vector<int>{1052, 1053, 1054, 1055, 1056, 1057};
    QTest::newRow("properties-font-face-last")
        << kPropertyTemplateId << std::vector<int>{IDC_PROP_BMPFILE, IDC_PROP_FONT_R, IDC_PROP_FONT_G, IDC_PROP_FONT_B,
                                                    IDC_PROP_BK_R,    IDC_PROP_BK_G,   IDC_PROP_BK_B,   IDC_PROP_FONT_FACE};
}

// Following the focus chain from the first field visits exactly the fields
// in order, skipping everything that is not a tab stop, and wraps around.
void TestDialogTemplates::tabOrder()
{
    QFETCH(int, templateId);
    QFETCH(std::vector<int>, order);
    Dialog dialog(FindDialogTemplate(templateId));
    QWidget* current = dialog.Item(order.front());
    // Runs up to and including order.size(): with six fields the last step has i = 6, and 6 % 6 =
    // 0 asks for the first field again, which proves the wrap.
    for (std::size_t i = 1; i <= order.size(); ++i) {
        QWidget* next = current->nextInFocusChain();
        // The chain is a ring that also holds the dialog, labels and buttons. Stopping at current
        // keeps the loop finite when no other widget is a tab stop; the comparison then fails
        // instead of hanging.
        while (next != current && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        QCOMPARE(next, dialog.Item(order[i % order.size()]));
        current = next;
    }
}

void TestDialogTemplates::buttonsAreNeitherTabStopsNorDefault_data()
{
    QTest::addColumn<int>("templateId");
    // newRow copies the tag, so the temporary string behind qPrintable may go at the end of the
    // statement.
    for (int id : kTemplateIds)
        QTest::newRow(qPrintable(QStringLiteral("template-%1").arg(id))) << id;
}

void TestDialogTemplates::buttonsAreNeitherTabStopsNorDefault()
{
    QFETCH(int, templateId);
    Dialog dialog(FindDialogTemplate(templateId));
    const QList<QAbstractButton*> buttons = dialog.findChildren<QAbstractButton*>();
    // An empty list would let the loop below pass without checking anything.
    QVERIFY(!buttons.isEmpty());
    for (const QAbstractButton* button : buttons)
        QVERIFY2(!(button->focusPolicy() & Qt::TabFocus), qPrintable(button->text()));
    for (const QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        // The page-name field is the one edit field expected outside the tab order; the read-only
        // font face must still be a tab stop.
        const bool pageName = edit == dialog.Item(IDC_MENU_PAGE_NAME);
        QCOMPARE(bool(edit->focusPolicy() & Qt::TabFocus), !pageName);
    }
}

QTEST_MAIN(TestDialogTemplates)
#include "tst_DialogTemplates.moc"
