// SPDX-License-Identifier: MIT
#include "IconControl.h"
#include "SystemColors.h"

#include <QHelpEvent>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

namespace {
const QColor kBackground(0x30, 0xA0, 0x60);
const QColor kIconColour(0xE0, 0x20, 0x20);
constexpr int kId = 1013;

// One flat colour across the whole pixmap lets a single sampled pixel tell whether the icon covers
// that point.
QIcon SolidIcon()
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(kIconColour);
    return QIcon(pixmap);
}

// Sends the help event straight to the control, so no hover delay is involved; the handler has run
// when this returns, though the tip itself may change a little later.
void AskForTip(IconControl& control)
{
    const QPoint inside(kIconControlSize / 2, kIconControlSize / 2);
    QHelpEvent help(QEvent::ToolTip, inside, control.mapToGlobal(inside));
    QCoreApplication::sendEvent(&control, &help);
}
}  // namespace

class TestIconControl : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, since the edge pixels below are compared with the fixed
    // kTest colours and not with the desktop's palette.
    void initTestCase() { UseFixedTestPalette(); }
    void clickSendsItsId_data();
    void clickSendsItsId();
    void tipOnlyWhenSet();
    void backgroundAroundIcon_data();
    void backgroundAroundIcon();
};

void TestIconControl::clickSendsItsId_data()
{
    QTest::addColumn<QPoint>("pressAt");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("clicks");
    QTest::newRow("inside") << QPoint(10, 10) << QPoint(20, 20) << 1;
    // The release is still delivered to the control although its point is meant to lie outside, so
    // it is the control that must compare the position and send nothing.
    QTest::newRow("released-outside") << QPoint(10, 10) << QPoint(50, 10) << 0;
}

void TestIconControl::clickSendsItsId()
{
    QFETCH(QPoint, pressAt);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, clicks);
    QWidget parent;
    IconControl control(kId, &parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QSignalSpy spy(&control, &IconControl::Clicked);
    QTest::mousePress(&control, Qt::LeftButton, {}, pressAt);
    QTest::mouseRelease(&control, Qt::LeftButton, {}, releaseAt);
    QCOMPARE(spy.count(), clicks);
    if (clicks)
        QCOMPARE(spy.at(0).at(0).toInt(), kId);
    // The expected count stays the same, so a right click must add no signal in either row.
    QTest::mouseClick(&control, Qt::RightButton, {}, pressAt);
    QCOMPARE(spy.count(), clicks);
}

void TestIconControl::tipOnlyWhenSet()
{
    QWidget parent;
    IconControl control(kId, &parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    control.SetTip(QStringLiteral("エディタ"));
    AskForTip(control);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("エディタ"));

    control.ClearTip();
    AskForTip(control);
    // QToolTip takes a tip down after a short delay, so the check polls instead of looking once.
    QTRY_VERIFY(!QToolTip::isVisible());
    QVERIFY(!control.HasTip());
}

void TestIconControl::backgroundAroundIcon_data()
{
    QTest::addColumn<bool>("withIcon");
    QTest::newRow("empty") << false;
    QTest::newRow("icon") << true;
}

void TestIconControl::backgroundAroundIcon()
{
    QFETCH(bool, withIcon);
    QWidget parent;
    IconControl control(kId, &parent);
    control.SetBackground(kBackground);
    if (withIcon)
        control.SetIcon(SolidIcon());
    // grab() renders the widget without showing it, so this test needs no wait for exposure.
    const QImage image = control.grab().toImage();
    QCOMPARE(image.size(), QSize(kIconControlSize, kIconControlSize));
    const int last = kIconControlSize - 1;
    // The edge is two rings, each one pixel wide: the outer one is read at (0, 0) and (last,
    // last), the inner one a pixel further in on both corners.
    QCOMPARE(image.pixel(0, 0), kTestBtnShadow);
    QCOMPARE(image.pixel(1, 1), kTestDarkShadow3D);
    QCOMPARE(image.pixel(last, last), kTestBtnHighlight);
    QCOMPARE(image.pixel(last - 1, last - 1), kTestBtnFace);
    const QColor area = withIcon ? kIconColour : kBackground;
    // Samples the first and last pixel inside the edge and the centre. With an icon set, the two
    // corners must show its colour as well, so the icon has to fill the whole area and not just
    // its middle.
    for (const QPoint& at : {QPoint(kClientEdgeWidth, kClientEdgeWidth), QPoint(last - kClientEdgeWidth, last - kClientEdgeWidth),
                             QPoint(kIconControlSize / 2, kIconControlSize / 2)})
        QCOMPARE(QColor(image.pixel(at)), area);
}

QTEST_MAIN(TestIconControl)
#include "tst_IconControl.moc"
