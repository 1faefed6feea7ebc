// SPDX-License-Identifier: MIT
#include "ControlIds.h"
#include "IconControl.h"
#include "PanelTestSupport.h"
#include "PrivateSystemBus.h"
#include "SessionModule.h"
#include "ShutdownDialog.h"
#include "SystemClock.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

constexpr int kEndSessionPosition = 3;  // the fourth Setting command
constexpr int kMockDelayMs = 3000;      // logind's answer takes this long
const QByteArray kSettings = "[Index]\r\nName=A,B,C,D,E,Setting\r\n";

QImage ClockPixels(PanelFixture& fixture)
{
    // A QRect made from two points includes both of them, while the area's Right and Bottom are
    // exclusive; without the - 1 the copy would take in a column and a row beyond the clock.
    return fixture.Image().copy(QRect(QPoint(kClockArea.Left, kClockArea.Top),
                                      QPoint(kClockArea.Right - 1, kClockArea.Bottom - 1)));
}

QStringList RecordedMethods(const PrivateSystemBus& bus)
{
    QStringList methods;
    const QDBusMessage reply = bus.CallMock(QStringLiteral("GetCalls"), {});
    // A failed call gives an empty list, which the test's comparison with "Reboot" then reports.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return methods;
    const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        quint64 time = 0;
        QString method;
        QVariantList arguments;
        list.beginStructure();
        // All three fields must be read to get through the structure, though only the method name
        // is kept.
        list >> time >> method >> arguments;
        list.endStructure();
        methods << method;
    }
    list.endArray();
    return methods;
}

}  // namespace

// The real session end (the module the program loads, logind on a private
// bus) under the real clock: the panel goes on while logind takes its time.
class TestPanelSessionEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void clockTicksWhileTheEndIsAwaited();

private:
    PrivateSystemBus Bus;
};

void TestPanelSessionEnd::initTestCase()
{
    const QString failure = Bus.Start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Python code the mock runs before it answers: 3000 / 1000.0 gives time.sleep(3).
    const QString slowReboot = QStringLiteral("import time; time.sleep(%1)").arg(kMockDelayMs / 1000.0);
    QCOMPARE(Bus.CallMock("AddMethod", {QString(PrivateSystemBus::kManager), "Reboot", "b", "", slowReboot}).type(),
             QDBusMessage::ReplyMessage);
    // Cleared last, so the log starts empty and later holds just the calls made during the test.
    QCOMPARE(Bus.CallMock("ClearCalls", {}).type(), QDBusMessage::ReplyMessage);
}

void TestPanelSessionEnd::clockTicksWhileTheEndIsAwaited()
{
    // Checked before anything else, since the test goes on to ask for a reboot: the request must
    // go to the mock and not to the machine's own logind.
    QVERIFY(Bus.IsOurs());
    // Session and clock are declared before the fixture that points to them, so they are destroyed
    // after it.
    LoadedSessionControl session(QStringLiteral(KESTRAPAD_SESSION_MODULE));
    SystemClock clock;
    PanelFixture fixture;
    fixture.Session = &session;
    fixture.Time = &clock;
    QVERIFY(fixture.WriteFile(QStringLiteral("Kestrapad.ini"), kSettings));
    QVERIFY(fixture.Start());
    fixture.ReleaseAt(80, kTabRect(kSettingPage).Top + 5);
    // Queued before the click, so that a yes is ready when the panel asks its question.
    fixture.Fakes.Dialogs.YesNoAnswers.push_back(true);

    // Set inside the callback and verified after it: a failing QVERIFY there would only return
    // from the lambda and let the test go on.
    bool pendingShown = false, clockMoved = false, buttonsDisabled = false;
    QElapsedTimer waited;
    // Registered before the click on the icon, because that click does not return until the dialog
    // has closed.
    WhenModalOpens([&](Dialog& dialog) {
        auto* shutdown = qobject_cast<ShutdownDialog*>(&dialog);
        if (!shutdown)
            return;
        QTest::mouseClick(dialog.Item(IDC_SHUTDOWN_REBOOT), Qt::LeftButton);
        waited.start();
        // The click has returned but the answer is still out, so the request must not block the
        // dialog.
        pendingShown = shutdown->IsRequestPending() && shutdown->isVisible();
        buttonsDisabled = !dialog.IsItemEnabled(IDC_SHUTDOWN_REBOOT) && !dialog.IsItemEnabled(IDC_SHUTDOWN_LOGOFF);
        const QImage before = ClockPixels(fixture);
        // qWaitFor runs the event loop, which lets the clock tick. It also stops once the request
        // ends, so both conditions are tested again afterwards: only a change seen while still
        // waiting counts.
        clockMoved = QTest::qWaitFor([&] { return ClockPixels(fixture) != before || !shutdown->IsRequestPending(); },
                                     kMockDelayMs) &&
                     ClockPixels(fixture) != before && shutdown->IsRequestPending();
    });
    QTest::mouseClick(fixture.Icon(kEndSessionPosition), Qt::LeftButton);

    QVERIFY2(pendingShown, "the dialog did not wait for the answer");
    QVERIFY(buttonsDisabled);
    QVERIFY2(clockMoved, "the clock stood still while logind was asked");
    // The timer starts after the click on Reboot, a little later than the mock's delay, hence the
    // 500 ms of slack: at least 2500 ms must have passed.
    QVERIFY2(waited.elapsed() >= kMockDelayMs - 500, qPrintable(QString::number(waited.elapsed())));
    QCOMPARE(fixture.Panel().result(), IDOK);
    // One call and no other: a second request, or a different method, would fail here.
    QCOMPARE(RecordedMethods(Bus), QStringList{QStringLiteral("Reboot")});
    QVERIFY(fixture.Fakes.Dialogs.Errors.isEmpty());
}

QTEST_MAIN(TestPanelSessionEnd)
#include "tst_PanelSessionEnd.moc"
