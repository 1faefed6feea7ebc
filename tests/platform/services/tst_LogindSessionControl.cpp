// SPDX-License-Identifier: MIT
#include "LogindSessionControl.h"

#include "ChildProcesses.h"
#include "RequiredTools.h"
#include "ScopedEnv.h"
#include "SessionModule.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QtTest>

#include <optional>

#include <unistd.h>

namespace {

constexpr int kStartTimeoutMs = 15000;
constexpr int kAnswerTimeoutMs = 15000;
constexpr const char kDbusDaemon[] = "/usr/bin/dbus-daemon";
constexpr const char kPython[] = "/usr/bin/python3";
constexpr const char kLogind[] = "org.freedesktop.login1";
constexpr const char kLogindPath[] = "/org/freedesktop/login1";
constexpr const char kManager[] = "org.freedesktop.login1.Manager";
constexpr const char kMockInterface[] = "org.freedesktop.DBus.Mock";
// Differs from the "c3" that a test row puts into the environment, so the argument shows which way
// the session was found.
constexpr const char kLookedUpSession[] = "c7";
constexpr const char kTestRefusal[] = "Refused by the test";

// A bus of our own: nothing here ever reaches the machine's system bus.
constexpr const char kBusConfig[] =
    "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
    "<busconfig>\n"
    "  <type>session</type>\n"
    "  <listen>unix:path=%1</listen>\n"
    "  <auth>EXTERNAL</auth>\n"
    "  <policy context=\"default\">\n"
    "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
    "    <allow eavesdrop=\"true\"/>\n"
    "    <allow own=\"*\"/>\n"
    "  </policy>\n"
    "</busconfig>\n";

// One entry of the mock's record, with the arguments already taken out of their D-Bus variants.
struct MockCall {
    QString Method;
    QVariantList Arguments;
};

// Speaks to the mock's control interface, which sits on the same object as the manager. The call
// blocks, and an error comes back as a message of another type than ReplyMessage, which callers
// have to check.
QDBusMessage CallMock(const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kLogind, kLogindPath, kMockInterface, method);
    message.setArguments(arguments);
    return QDBusConnection::systemBus().call(message);
}

// The mock's record of calls to the manager object: a(tsav).
QList<MockCall> RecordedCalls()
{
    QList<MockCall> calls;
    const QDBusMessage reply = CallMock(QStringLiteral("GetCalls"), {});
    // A failed call gives an empty list, which the tests then notice by its size.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return calls;
    // Qt has no ready type for this signature, so the reply is read by hand, and the order of
    // reads must follow the signature.
    const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        // Read only to get past it to the method name.
        quint64 time = 0;
        MockCall call;
        list.beginStructure();
        list >> time >> call.Method >> call.Arguments;
        list.endStructure();
        // Each argument arrives wrapped in a QDBusVariant; unwrapped, it can be compared with a
        // plain list such as {true}.
        for (QVariant& argument : call.Arguments)
            if (argument.canConvert<QDBusVariant>())
                argument = argument.value<QDBusVariant>().variant();
        calls << call;
    }
    list.endArray();
    return calls;
}

// Python code that the mock runs in place of a method, answering with a D-Bus error. The text goes
// between single quotes there, so it must not hold one itself.
QString RefusingCode()
{
    return QStringLiteral("raise dbus.exceptions.DBusException('%1', name='org.freedesktop.DBus.Error.AccessDenied')")
        .arg(QLatin1String(kTestRefusal));
}

}  // namespace

// Runs the session control against a mocked logind on a private bus. The bus starts once, before
// the first test, and its address replaces the system bus address of this process; each test then
// gets a fresh mock. Requests go through Request, which aborts the run if the private address is
// no longer in force, and RecordedCalls shows what reached the mock.
class TestLogindSessionControl : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void RequestsEachEnd_data();
    void RequestsEachEnd();
    void RefusalGivesItsReason_data();
    void RefusalGivesItsReason();
    void UnreachableLogindGivesReason();
    void ModuleIsLoadedAtTheFirstRequest();
    void MissingModuleIsReported();

private:
    bool OnPrivateBus() const;
    bool Request(SessionEnd how, QString& reason);
    bool Request(SessionControl& control, SessionEnd how, QString& reason);
    void CompleteTheMock();

    // Declared before the processes and so destroyed after them: the folder outlasts the bus whose
    // socket lies in it.
    QTemporaryDir busFolder_;
    QProcess bus_;
    QProcess mock_;
    // Empty until the bus has told its address, which OnPrivateBus takes as not being on the
    // private bus.
    QByteArray address_;
};

void TestLogindSessionControl::initTestCase()
{
    // A missing tool skips the tests, unless AllToolsRequired makes it a failure.
    if (!QFileInfo(kDbusDaemon).isExecutable()) {
        QVERIFY2(!AllToolsRequired(), "dbus-daemon is not installed");
        QSKIP("dbus-daemon is not installed");
    }
    // The result is also non-zero when Python itself cannot be started, so this covers both.
    if (QProcess::execute(kPython, {"-c", "import dbusmock"}) != 0) {
        QVERIFY2(!AllToolsRequired(), "python3-dbusmock is not installed");
        QSKIP("python3-dbusmock is not installed");
    }
    QVERIFY(busFolder_.isValid());

    QFile config(busFolder_.filePath("bus.conf"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(QString(kBusConfig).arg(busFolder_.filePath("bus")).toUtf8());
    config.close();

    EndWithTheTest(bus_);
    // With --nofork the daemon stays our direct child, so terminating bus_ reaches it;
    // --print-address makes it write the line read below.
    bus_.start(kDbusDaemon, {"--config-file=" + config.fileName(), "--print-address", "--nofork"});
    QVERIFY(bus_.waitForStarted(kStartTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT(bus_.canReadLine() || bus_.waitForReadyRead(100), kStartTimeoutMs);
    address_ = bus_.readLine().trimmed();
    // Only the beginning is compared, because the daemon adds a guid after the path.
    QVERIFY2(address_.startsWith("unix:path=" + busFolder_.filePath("bus").toUtf8()), address_.constData());

    // Before the first system bus connection of this process is made.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address_);
    QVERIFY(OnPrivateBus());
}

void TestLogindSessionControl::cleanupTestCase()
{
    // Also reached when the tests were skipped before the bus was started.
    if (bus_.state() != QProcess::NotRunning) {
        bus_.terminate();
        bus_.waitForFinished(kStartTimeoutMs);
    }
}

// A new mock for each test, so methods replaced and calls recorded in one do not carry over to the
// next.
void TestLogindSessionControl::init()
{
    QVERIFY(OnPrivateBus());
    mock_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    EndWithTheTest(mock_);
    // The mock inherits the changed system bus address, so --system leads it to the private bus.
    mock_.start(kPython, {"-m", "dbusmock", "--system", "--template", "logind"});
    QVERIFY(mock_.waitForStarted(kStartTimeoutMs));
    // A running process is not enough: requests can be answered only once the mock owns the name
    // on the bus.
    QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::systemBus().interface()->isServiceRegistered(kLogind), kStartTimeoutMs);
}

void TestLogindSessionControl::cleanup()
{
    // Lets a test call cleanup itself; the regular call after that test then finds nothing to
    // stop.
    if (mock_.state() == QProcess::NotRunning)
        return;
    mock_.terminate();
    if (!mock_.waitForFinished(kStartTimeoutMs))
        mock_.kill();
    mock_.waitForFinished(kStartTimeoutMs);
}

// The check for empty is needed because an unset variable reads as empty too and would equal an
// address not yet known.
bool TestLogindSessionControl::OnPrivateBus() const
{
    return !address_.isEmpty() && qgetenv("DBUS_SYSTEM_BUS_ADDRESS") == address_;
}

bool TestLogindSessionControl::Request(SessionEnd how, QString& reason)
{
    LogindSessionControl control;
    return Request(control, how, reason);
}

// The answer comes later, through the event loop.
bool TestLogindSessionControl::Request(SessionControl& control, SessionEnd how, QString& reason)
{
    // Stands before the request because on the machine's real bus it could end the session or
    // switch the machine off.
    if (!OnPrivateBus())
        qFatal("refusing to ask for a session end outside the private test bus");
    // Without a value there was no answer yet, which has to be told apart from a refusal.
    std::optional<bool> accepted;
    control.RequestEnd(how, [&](bool ok, const QString& why) {
        accepted = ok;
        reason = why;
    });
    if (!QTest::qWaitFor([&] { return accepted.has_value(); }, kAnswerTimeoutMs)) {
        reason = QStringLiteral("no answer");
        return false;
    }
    return *accepted;
}

// The template lacks Halt and GetSessionByPID; this process's session is "c7".
void TestLogindSessionControl::CompleteTheMock()
{
    // The arguments are interface, method, input signature, output signature and Python code. Halt
    // takes a boolean and returns nothing.
    QCOMPARE(CallMock("AddMethod", {QString(kManager), "Halt", "b", "", ""}).type(), QDBusMessage::ReplyMessage);
    const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/") + kLookedUpSession;
    // The mock answers with whatever the code assigns to ret, here the object path of session c7.
    QCOMPARE(CallMock("AddMethod", {QString(kManager), "GetSessionByPID", "u", "o",
                                    QStringLiteral("ret = '%1'").arg(sessionPath)})
                 .type(),
             QDBusMessage::ReplyMessage);
    QCOMPARE(CallMock("AddSession", {QString(kLookedUpSession), "seat0", static_cast<uint>(getuid()), "tester", true})
                 .type(),
             QDBusMessage::ReplyMessage);
    // Comes last, so that nothing of the set-up is in the record a test reads.
    QCOMPARE(CallMock("ClearCalls", {}).type(), QDBusMessage::ReplyMessage);
}

void TestLogindSessionControl::RequestsEachEnd_data()
{
    QTest::addColumn<SessionEnd>("how");
    QTest::addColumn<QByteArray>("sessionVariable");  // empty: XDG_SESSION_ID unset
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");

    // The true is logind's interactive flag, which allows the user to be asked for authorisation.
    QTest::newRow("power-off") << SessionEnd::PowerOff << QByteArray() << "PowerOff" << QVariantList{true};
    // Halt stops the system without asking for the power to be cut, which is what sets this row
    // apart from PowerOff.
    QTest::newRow("shutdown-halts") << SessionEnd::Shutdown << QByteArray() << "Halt" << QVariantList{true};
    QTest::newRow("reboot") << SessionEnd::Reboot << QByteArray() << "Reboot" << QVariantList{true};
    // With the variable set, its value goes straight to TerminateSession.
    QTest::newRow("log-off-session-from-environment")
        << SessionEnd::LogOff << QByteArray("c3") << "TerminateSession" << QVariantList{"c3"};
    // With the variable unset, the session comes from GetSessionByPID, which the mock answers with
    // c7.
    QTest::newRow("log-off-session-looked-up")
        << SessionEnd::LogOff << QByteArray() << "TerminateSession" << QVariantList{kLookedUpSession};
}

void TestLogindSessionControl::RequestsEachEnd()
{
    QFETCH(SessionEnd, how);
    QFETCH(QByteArray, sessionVariable);
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);

    CompleteTheMock();
    // A failed comparison inside the helper returns only from the helper, so the caller has to
    // stop by itself.
    if (QTest::currentTestFailed())
        return;
    // Passing nullptr unsets the variable, which also hides the session the tests themselves are
    // run from.
    ScopedEnv session("XDG_SESSION_ID", sessionVariable.isEmpty() ? nullptr : &sessionVariable);

    QString reason;
    QVERIFY2(Request(how, reason), qPrintable(reason));

    QList<MockCall> ends;
    // The lookup is left out because it only prepares a log-off; what remains must be one single
    // request to end something.
    for (const MockCall& call : RecordedCalls())
        if (call.Method != "GetSessionByPID")
            ends << call;
    QCOMPARE(ends.size(), 1);
    QCOMPARE(ends.first().Method, method);
    QCOMPARE(ends.first().Arguments, arguments);
}

void TestLogindSessionControl::RefusalGivesItsReason_data()
{
    QTest::addColumn<SessionEnd>("how");
    QTest::addColumn<QString>("refusingMethod");
    QTest::addColumn<QString>("signature");

    QTest::newRow("power-off-refused") << SessionEnd::PowerOff << "PowerOff" << "b";
    QTest::newRow("reboot-refused") << SessionEnd::Reboot << "Reboot" << "b";
    QTest::newRow("session-lookup-refused") << SessionEnd::LogOff << "GetSessionByPID" << "u";
    QTest::newRow("terminate-session-refused") << SessionEnd::LogOff << "TerminateSession" << "s";
}

void TestLogindSessionControl::RefusalGivesItsReason()
{
    QFETCH(SessionEnd, how);
    QFETCH(QString, refusingMethod);
    QFETCH(QString, signature);

    CompleteTheMock();
    if (QTest::currentTestFailed())
        return;
    const QString returns = refusingMethod == "GetSessionByPID" ? "o" : "";
    // Adding a method under an existing name replaces it, so the call now raises the error. The
    // signatures have to fit what the session control sends.
    QCOMPARE(CallMock("AddMethod", {QString(kManager), refusingMethod, signature, returns, RefusingCode()})
                 .type(),
             QDBusMessage::ReplyMessage);
    // Leads a log-off through the lookup first. If TerminateSession refuses, the lookup has
    // already succeeded with c7, so both steps get their turn at failing.
    ScopedEnv session("XDG_SESSION_ID", nullptr);

    QString reason;
    QVERIFY(!Request(how, reason));
    QVERIFY2(reason.contains(kTestRefusal), qPrintable(reason));
}

void TestLogindSessionControl::UnreachableLogindGivesReason()
{
    cleanup();
    // The bus gives up the name shortly after the process ends; a request sent sooner could still
    // find an owner.
    QTRY_VERIFY_WITH_TIMEOUT(!QDBusConnection::systemBus().interface()->isServiceRegistered(kLogind), kStartTimeoutMs);

    QString reason;
    QVERIFY(!Request(SessionEnd::Reboot, reason));
    QVERIFY2(reason.contains(kLogind), qPrintable(reason));
    QVERIFY2(reason.startsWith(QString::fromUtf8("logind に接続できませんでした。")), qPrintable(reason));
}

// The module the program loads on first use is the one that asks logind.
void TestLogindSessionControl::ModuleIsLoadedAtTheFirstRequest()
{
    CompleteTheMock();
    if (QTest::currentTestFailed())
        return;
    // Linux lists the files mapped into the process here, so a loaded shared library shows up by
    // its name.
    const auto moduleLoaded = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(kSessionModuleName);
    };
    LoadedSessionControl control(QStringLiteral(KESTRAPAD_SESSION_MODULE));
    // Building the control must not load the module yet. This holds only while no earlier test in
    // this process has loaded it.
    QVERIFY(!moduleLoaded());

    QString reason;
    QVERIFY2(Request(control, SessionEnd::Reboot, reason), qPrintable(reason));
    QVERIFY(moduleLoaded());
    const QList<MockCall> calls = RecordedCalls();
    // A reboot needs no session lookup, so the record is compared without filtering.
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().Method, QStringLiteral("Reboot"));
}

void TestLogindSessionControl::MissingModuleIsReported()
{
    // The folder does not exist, so loading must fail, and that failure has to arrive through the
    // same callback as a refusal by logind.
    const QString missing = QDir::temp().filePath(QStringLiteral("no-such-folder/") + kSessionModuleName);
    LoadedSessionControl control(missing);
    QString reason;
    QVERIFY(!Request(control, SessionEnd::Reboot, reason));
    QVERIFY2(reason.contains(missing), qPrintable(reason));
    QVERIFY2(reason.startsWith(QString::fromUtf8("セッションを終了する部品を読み込めませんでした。")), qPrintable(reason));
}

QTEST_GUILESS_MAIN(TestLogindSessionControl)
#include "tst_LogindSessionControl.moc"
