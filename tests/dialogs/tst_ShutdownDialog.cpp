// SPDX-License-Identifier: MIT
#include "ControlIds.h"
#include "DialogTestSupport.h"
#include "FakeServices.h"
#include "ShutdownDialog.h"

#include <QTimer>
#include <QtTest>

#include <memory>

using namespace DialogTest;

Q_DECLARE_METATYPE(SessionEnd)

class TestShutdownDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void buttons_data();
    void buttons();
    void refusedRequestIsReportedAndStaysOpen();
    void everyKeyIsDropped_data();
    void everyKeyIsDropped();
    void closeBoxGivesCancel();
    void pendingRequestKeepsTheDialogWithButtonsDisabled_data();
    void pendingRequestKeepsTheDialogWithButtonsDisabled();
    void windowManagersAltF4DoesNothing();

private:
    QList<bool> ButtonsEnabled() const;
    void AddButtonRows();

    FakeCommonDialogs Fakes;
    FakeSessionControl Session;
    std::unique_ptr<ShutdownDialog> Dialog;
};

void TestShutdownDialog::init()
{
    Fakes = FakeCommonDialogs();
    Session = FakeSessionControl();
    Dialog = std::make_unique<ShutdownDialog>(Fakes, Session);
}

void TestShutdownDialog::buttons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("question");
    QTest::addColumn<SessionEnd>("how");
    QTest::newRow("log-off") << IDC_SHUTDOWN_LOGOFF << "ログオフ" << "ログオフ？" << SessionEnd::LogOff;
    QTest::newRow("power-off") << IDC_SHUTDOWN_POWEROFF << "電源を切る" << "電源切んで？" << SessionEnd::PowerOff;
    QTest::newRow("shut-down") << IDC_SHUTDOWN_SHUTDOWN << "電源を切れる状態にする"
                               << "電源切れる状態にすんねんけど、ええん？" << SessionEnd::Shutdown;
    QTest::newRow("reboot") << IDC_SHUTDOWN_REBOOT << "再起動" << "再起動するん？" << SessionEnd::Reboot;
}

// No first: nothing is requested and the dialog stays; then Yes on the same
// button makes the request and ends the dialog with IDOK.
void TestShutdownDialog::buttons()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    QFETCH(QString, question);
    QFETCH(SessionEnd, how);
    Fakes.YesNoAnswers = {false, true};
    Dialog->show();
    QCOMPARE(Dialog->ItemText(button), text);

    Click(*Dialog, button);
    QCOMPARE(Fakes.Questions, QStringList{question});
    QCOMPARE(Fakes.QuestionCaptions, QStringList{QStringLiteral("Kestrapad")});
    QVERIFY(Session.Requests.empty());
    QVERIFY(Dialog->isVisible());

    Click(*Dialog, button);
    QCOMPARE(Fakes.Questions.size(), 2);
    QCOMPARE(Session.Requests, std::vector<SessionEnd>{how});
    QVERIFY(!Dialog->isVisible());
    QCOMPARE(Dialog->result(), IDOK);
    QVERIFY(Fakes.Errors.isEmpty());
}

void TestShutdownDialog::refusedRequestIsReportedAndStaysOpen()
{
    Session.Refuses = true;
    Session.RefusalReason = QStringLiteral("Interactive authentication required.");
    Fakes.YesNoAnswers = {true, false};
    Dialog->show();
    Click(*Dialog, IDC_SHUTDOWN_REBOOT);
    QCOMPARE(Session.Requests, std::vector<SessionEnd>{SessionEnd::Reboot});
    QCOMPARE(Fakes.Errors.size(), 1);
    QVERIFY2(Fakes.Errors[0].contains(Session.RefusalReason), qPrintable(Fakes.Errors[0]));
    QVERIFY(Dialog->isVisible());
    QCOMPARE(Dialog->result(), 0);

    Click(*Dialog, IDC_SHUTDOWN_LOGOFF);  // another button can still be chosen
    QCOMPARE(Fakes.Questions.last(), QStringLiteral("ログオフ？"));
    QCOMPARE(Session.Requests.size(), std::size_t(1));
}

void TestShutdownDialog::everyKeyIsDropped_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
    QTest::newRow("alt-f4") << int(Qt::Key_F4) << int(Qt::AltModifier);
    QTest::newRow("alt-space") << int(Qt::Key_Space) << int(Qt::AltModifier);
    QTest::newRow("letter") << int(Qt::Key_L) << int(Qt::NoModifier);
}

// Space on a push button would press it; nothing may be asked.
void TestShutdownDialog::everyKeyIsDropped()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Fakes.YesNoAnswers = {true};
    QVERIFY(ShowActive(*Dialog));
    QWidget* button = Dialog->Item(IDC_SHUTDOWN_LOGOFF);
    button->setFocus();
    QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTest::keyClick(Dialog.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(Fakes.Questions.isEmpty());
    QVERIFY(Session.Requests.empty());
    QVERIFY(Dialog->isVisible());
}

void TestShutdownDialog::closeBoxGivesCancel()
{
    QTimer::singleShot(0, Dialog.get(), [this] { Dialog->close(); });
    QCOMPARE(Dialog->DoModal(), IDCANCEL);
    QVERIFY(Fakes.Questions.isEmpty());
    QVERIFY(Session.Requests.empty());
}

QList<bool> TestShutdownDialog::ButtonsEnabled() const
{
    QList<bool> enabled;
    for (const int id : {IDC_SHUTDOWN_LOGOFF, IDC_SHUTDOWN_POWEROFF, IDC_SHUTDOWN_SHUTDOWN, IDC_SHUTDOWN_REBOOT})
        enabled << Dialog->IsItemEnabled(id);
    return enabled;
}

// While the answer is awaited the dialog stays, every button disabled, and
// its close box waits too; the answer then ends it or gives it back.
void TestShutdownDialog::pendingRequestKeepsTheDialogWithButtonsDisabled_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("accepted-ends-with-ok") << false;
    QTest::newRow("refused-reports-and-enables") << true;
}

void TestShutdownDialog::pendingRequestKeepsTheDialogWithButtonsDisabled()
{
    QFETCH(bool, refused);
    Session.HoldsAnswer = true;
    Session.Refuses = refused;
    Session.RefusalReason = QStringLiteral("この操作は許可されませんでした。\n（Interactive authentication required.）");
    Fakes.YesNoAnswers = {true};
    Dialog->show();
    Click(*Dialog, IDC_SHUTDOWN_POWEROFF);
    QCOMPARE(Session.Requests, std::vector<SessionEnd>{SessionEnd::PowerOff});
    QVERIFY(Dialog->IsRequestPending());
    QCOMPARE(ButtonsEnabled(), (QList<bool>{false, false, false, false}));
    Dialog->close();
    QVERIFY(Dialog->isVisible());
    QCOMPARE(Dialog->result(), 0);
    QVERIFY(Fakes.Errors.isEmpty());

    Session.Answer();
    QVERIFY(!Dialog->IsRequestPending());
    QCOMPARE(Dialog->isVisible(), refused);
    QCOMPARE(Dialog->result(), refused ? 0 : int(IDOK));
    QCOMPARE(ButtonsEnabled(), (QList<bool>{refused, refused, refused, refused}));
    QCOMPARE(Fakes.Errors.size(), refused ? 1 : 0);
    if (refused)
        QCOMPARE(Fakes.Errors[0], QStringLiteral("Kestrapad: セッションを終了できませんでした。\n") + Session.RefusalReason);
}

// The window manager turns Alt+F4 into a close request; one that comes while
// Alt is held is that key, and the key filter drops it. The close box still
// closes.
void TestShutdownDialog::windowManagersAltF4DoesNothing()
{
    QVERIFY(ShowActive(*Dialog));
    QTest::keyPress(Dialog.get(), Qt::Key_Alt, Qt::AltModifier);
    Dialog->close();
    QTest::keyRelease(Dialog.get(), Qt::Key_Alt, Qt::NoModifier);
    QVERIFY(Dialog->isVisible());
    QCOMPARE(Dialog->result(), 0);

    Dialog->close();
    QVERIFY(!Dialog->isVisible());
    QCOMPARE(Dialog->result(), int(IDCANCEL));
}

QTEST_MAIN(TestShutdownDialog)
#include "tst_ShutdownDialog.moc"
