// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "ChildProcesses.h"

// A dbus-daemon of our own with python-dbusmock's logind template on it, and
// DBUS_SYSTEM_BUS_ADDRESS pointed at it before this process first uses the
// system bus: nothing here ever reaches the machine's system bus. Both
// processes are stopped by their pid, and die with the test.
class PrivateSystemBus {
public:
    // Bounds each single wait, in milliseconds, not a whole start or stop: Start() has several
    // such waits in a row.
    static constexpr int kStartTimeoutMs = 15000;

    PrivateSystemBus() = default;
    PrivateSystemBus(const PrivateSystemBus&) = delete;
    PrivateSystemBus& operator=(const PrivateSystemBus&) = delete;
    // The mock is a client of the bus, so it goes first, while its connection still stands.
    ~PrivateSystemBus()
    {
        Stop(Mock);
        Stop(Bus);
    }

    // Empty once the bus and the mock run; else what failed.
    QString Start()
    {
        if (!QFileInfo(QStringLiteral("/usr/bin/dbus-daemon")).isExecutable())
            return QStringLiteral("dbus-daemon is not installed");
        // Any nonzero result ends here, so a python3 that cannot be run gives the same message as
        // a missing module.
        if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {"-c", "import dbusmock"}) != 0)
            return QStringLiteral("python3-dbusmock is not installed");
        if (!Folder.isValid())
            return QStringLiteral("no temporary folder");
        const QString socket = Folder.filePath(QStringLiteral("bus"));
        QFile config(Folder.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write the bus configuration");
        // The policy lets any client own any name, which the mock needs to claim kLogind.
        config.write(QStringLiteral(
                         "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                         "<busconfig><type>session</type><listen>unix:path=%1</listen><auth>EXTERNAL</auth>"
                         "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                         "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                         .arg(socket)
                         .toUtf8());
        // Closing flushes QFile's buffer; the daemon must find the whole file when it starts.
        config.close();

        EndWithTheTest(Bus);
        // With --nofork the daemon stays the process that Bus holds, so Stop() reaches it;
        // --print-address puts the address on the output read below.
        Bus.start(QStringLiteral("/usr/bin/dbus-daemon"),
                  {"--config-file=" + config.fileName(), "--print-address", "--nofork"});
        if (!Bus.waitForStarted(kStartTimeoutMs) ||
            !QTest::qWaitFor([this] { return Bus.canReadLine() || Bus.waitForReadyRead(100); }, kStartTimeoutMs))
            return QStringLiteral("dbus-daemon did not start");
        Address = Bus.readLine().trimmed();
        // Only the start is compared, because the daemon appends its guid:
        // "unix:path=/tmp/x/bus,guid=..." passes for the socket /tmp/x/bus.
        if (!Address.startsWith("unix:path=" + socket.toUtf8()))
            return QStringLiteral("dbus-daemon listens elsewhere: ") + QString::fromUtf8(Address);
        // Must come before the first systemBus() call, since Qt keeps that connection once made,
        // and before Mock starts, since the child inherits the variable.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", Address);

        Mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        EndWithTheTest(Mock);
        Mock.start(QStringLiteral("/usr/bin/python3"), {"-m", "dbusmock", "--system", "--template", "logind"});
        // A started process is not yet a usable mock; it is ready once its name is registered on
        // the bus.
        if (!Mock.waitForStarted(kStartTimeoutMs) ||
            !QTest::qWaitFor([] { return QDBusConnection::systemBus().interface()->isServiceRegistered(kLogind); },
                             kStartTimeoutMs))
            return QStringLiteral("the logind mock did not start");
        return QString();
    }

    // False until Start() has read an address. True does not mean the mock runs, as Address is set
    // before the mock starts.
    bool IsOurs() const { return !Address.isEmpty() && qgetenv("DBUS_SYSTEM_BUS_ADDRESS") == Address; }

    // A call to the mock's own interface (AddMethod, GetCalls, ...).
    QDBusMessage CallMock(const QString& method, const QVariantList& arguments) const
    {
        if (!IsOurs())
            qFatal("refusing to call the system bus outside the private test bus");
        QDBusMessage message = QDBusMessage::createMethodCall(kLogind, QStringLiteral("/org/freedesktop/login1"),
                                                              QStringLiteral("org.freedesktop.DBus.Mock"), method);
        message.setArguments(arguments);
        // Blocks until the reply; a D-Bus failure comes back as an error message, so callers check
        // the reply's type.
        return QDBusConnection::systemBus().call(message);
    }

    static constexpr char kLogind[] = "org.freedesktop.login1";
    static constexpr char kManager[] = "org.freedesktop.login1.Manager";

private:
    // Asks first, then kills after the timeout; the last wait collects a killed process and
    // returns at once for one already finished.
    static void Stop(QProcess& process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(kStartTimeoutMs))
            process.kill();
        process.waitForFinished(kStartTimeoutMs);
    }

    // Declared before the processes, so it is destroyed after them and the socket's folder
    // outlives the daemon.
    QTemporaryDir Folder;
    QProcess Bus;
    QProcess Mock;
    QByteArray Address;
};
