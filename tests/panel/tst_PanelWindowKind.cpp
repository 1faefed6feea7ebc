// SPDX-License-Identifier: MIT
#include "FakeWindowSystem.h"
#include "PanelTestSupport.h"

#include <QGuiApplication>
#include <QTimer>
#include <QtTest>

// The panel makes itself its kind of window: it asks the window system for
// the panel's states and no frame before its map, and its loop gives it no
// modal state (a modal window without an owner would hold every dialog).
class TestPanelWindowKind : public QObject {
    Q_OBJECT
private slots:
    void asksForItsKindBeforeTheMap();
    void loopWithoutModalState();
};

void TestPanelWindowKind::asksForItsKindBeforeTheMap()
{
    FakeWindowSystem windows;
    PanelFixture fixture;
    fixture.Windows = &windows;
    QVERIFY(fixture.Start());
    QCOMPARE(windows.PanelStates.size(), std::size_t(1));
    QCOMPARE(windows.PanelStates[0].Window, &fixture.Panel());
    QVERIFY(!windows.PanelStates[0].Mapped);
    QCOMPARE(windows.Frames.size(), std::size_t(1));
    QCOMPARE(windows.Frames[0].Frame, WindowFrame::None);
    QVERIFY(!windows.Frames[0].Mapped);
    QVERIFY(fixture.Panel().windowFlags() & Qt::WindowDoesNotAcceptFocus);
    QVERIFY(fixture.Panel().windowFlags() & Qt::WindowStaysOnTopHint);
}

void TestPanelWindowKind::loopWithoutModalState()
{
    PanelFixture fixture;
    QVERIFY(fixture.Start());
    PanelWindow& panel = fixture.Panel();
    bool modal = true;
    QTimer::singleShot(0, &panel, [&] {
        modal = panel.testAttribute(Qt::WA_ShowModal) || QGuiApplication::modalWindow() != nullptr;
        panel.EndDialog(IDOK);
    });
    QCOMPARE(panel.DoModal(), IDOK);
    QVERIFY(!modal);
}

QTEST_MAIN(TestPanelWindowKind)
#include "tst_PanelWindowKind.moc"
