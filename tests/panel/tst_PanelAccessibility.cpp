// SPDX-License-Identifier: MIT
#include "IconControl.h"
#include "PanelGeometry.h"
#include "PanelProbe.h"
#include "PanelTestSupport.h"
#include "PanelWindow.h"

#include <QAccessible>
#include <QtTest>

namespace {

// The panel's parts in the order a screen reader walks them.
constexpr int kFoldPart = kPageCount;
constexpr int kFirstQuickPart = kFoldPart + 1;
constexpr int kClosePart = kFirstQuickPart + kQuickCount;
constexpr int kFirstIconChild = kClosePart + 1;

// Away from the screen's corner, so that window pixels and screen pixels differ.
const QPoint kPanelAt(300, 200);
const QByteArray kSettings = "[Position]\r\nPos_X=300\r\nPos_Y=200\r\n";
const QByteArray kMenu = "1,0,Editor,/bin/true,\r\n";
constexpr int kSecondTab = 1;
constexpr int kFoldX = kNormalWidth - 10;
constexpr int kFoldY = 30;

QPoint Centre(const Rect& rect)
{
    return QPoint((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
}

QRect OnScreen(const Rect& rect)
{
    return QRect(QPoint(rect.Left, rect.Top) + kPanelAt, QSize(rect.Right - rect.Left, rect.Bottom - rect.Top));
}

}  // namespace

class TestPanelAccessibility : public QObject {
    Q_OBJECT
private slots:
    void partsArePlacedOnTheScreen();
    void foldedPanelShowsOnlyItsStrip();
    void openPageTabIsSelected();
    void emptySlotHasNoPress();
};

// A closed panel: its tabs on the screen where they are drawn, its icons
// beyond its edge neither shown nor found at their place.
void TestPanelAccessibility::partsArePlacedOnTheScreen()
{
    PanelFixture fixture;
    QVERIFY(fixture.WriteFile(QStringLiteral("Kestrapad.ini"), kSettings));
    QVERIFY(fixture.Start());
    PanelWindow& panel = fixture.Panel();
    QCOMPARE(panel.WindowRect().topLeft(), kPanelAt);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&panel);
    QVERIFY(window);

    QAccessibleInterface* tab = window->child(kSecondTab);
    const QRect drawn = OnScreen(kTabRect(kSecondTab));
    QCOMPARE(tab->rect(), drawn);
    QCOMPARE(window->childAt(drawn.center().x(), drawn.center().y()), tab);

    QAccessibleInterface* icon = window->child(kFirstIconChild);
    QVERIFY(icon->state().invisible);
    const QRect iconRect = OnScreen(kIconControlRect(0));
    QCOMPARE(icon->rect(), iconRect);
    QCOMPARE(window->childAt(iconRect.center().x(), iconRect.center().y()), nullptr);
}

void TestPanelAccessibility::foldedPanelShowsOnlyItsStrip()
{
    PanelFixture fixture;
    QVERIFY(fixture.WriteFile(QStringLiteral("Kestrapad.ini"), kSettings));
    QVERIFY(fixture.Start());
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&fixture.Panel());
    QVERIFY(window->child(kFoldPart)->state().expanded);

    fixture.ReleaseAt(kFoldX, kFoldY);
    QCOMPARE(PanelProbe::Folded(fixture.Panel()), 1);
    for (int tab = 0; tab < kPageCount; ++tab)
        QVERIFY2(window->child(tab)->state().invisible, qPrintable(window->child(tab)->text(QAccessible::Name)));
    QVERIFY(window->child(kClosePart)->state().invisible);
    const QAccessible::State fold = window->child(kFoldPart)->state();
    QVERIFY(fold.expandable && fold.collapsed && !fold.expanded);
    const QPoint tabCentre = Centre(kTabRect(0)) + kPanelAt;
    QCOMPARE(window->childAt(tabCentre.x(), tabCentre.y()), nullptr);
}

// The open page's tab is selected, and only while it is open. (The events
// that tell the change reach a screen reader only through a real bus: the
// end-to-end accessibility test listens for them.)
void TestPanelAccessibility::openPageTabIsSelected()
{
    PanelFixture fixture;
    QVERIFY(fixture.WriteFile(QStringLiteral("Menu.dat"), kMenu));
    QVERIFY(fixture.Start());
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&fixture.Panel());
    QVERIFY(window->child(kSecondTab)->state().selectable);
    QVERIFY(!window->child(kSecondTab)->state().selected);

    const QPoint tab = Centre(kTabRect(kSecondTab));
    fixture.ReleaseAt(tab.x(), tab.y());
    QVERIFY(window->child(kSecondTab)->state().selected);
    QVERIFY(!window->child(0)->state().selected);
    QVERIFY(!window->child(kFirstIconChild)->state().invisible);

    fixture.ReleaseAt(tab.x(), tab.y());
    QVERIFY(!window->child(kSecondTab)->state().selected);
    QVERIFY(window->child(kFirstIconChild)->state().invisible);
}

// An empty slot is named so and offers no press, on the icons and the Quick buttons.
void TestPanelAccessibility::emptySlotHasNoPress()
{
    PanelFixture fixture;
    QVERIFY(fixture.WriteFile(QStringLiteral("Menu.dat"), kMenu));
    QVERIFY(fixture.Start());
    const QPoint tab = Centre(kTabRect(kSecondTab));
    fixture.ReleaseAt(tab.x(), tab.y());
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&fixture.Panel());

    QAccessibleInterface* registered = window->child(kFirstIconChild);
    QCOMPARE(registered->text(QAccessible::Name), QStringLiteral("Editor"));
    QCOMPARE(registered->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    for (QAccessibleInterface* empty : {window->child(kFirstIconChild + 1), window->child(kFirstQuickPart)}) {
        QCOMPARE(empty->text(QAccessible::Name), kEmptySlotName);
        QVERIFY(!empty->actionInterface() || empty->actionInterface()->actionNames().isEmpty());
    }
}

QTEST_MAIN(TestPanelAccessibility)
#include "tst_PanelAccessibility.moc"
