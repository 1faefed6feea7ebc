/*
 * Ends the session or stops the machine by calling logind's manager on the system bus. RequestEnd
 * checks the connection, sends the call that fits the request, and turns an error reply into the
 * reason given to the caller. Logging off first needs the session's id, which can take two more
 * calls. Every call blocks the calling thread until its reply or the timeout.
 */
#include "LogindSessionControl.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>

#include <optional>

#include <unistd.h>

namespace {

constexpr const char kLogindService[] = "org.freedesktop.login1";
constexpr const char kLogindPath[] = "/org/freedesktop/login1";
constexpr const char kManagerInterface[] = "org.freedesktop.login1.Manager";
constexpr const char kSessionInterface[] = "org.freedesktop.login1.Session";
constexpr const char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
// Interactive requests may wait for the user to answer a polkit agent.
constexpr int kCallTimeoutMs = 120000;

QDBusMessage Call(const QString& path, const QString& interface, const QString& method,
                  const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kLogindService, path, interface, method);
    message.setArguments(arguments);
    // A timeout comes back as an error message too, so Failed covers it like a refusal by logind.
    return QDBusConnection::systemBus().call(message, QDBus::Block, kCallTimeoutMs);
}

bool Failed(const QDBusMessage& reply, QString& reason)
{
    // The reason is written only on an error; on success it keeps what the caller had in it.
    if (reply.type() != QDBusMessage::ErrorMessage)
        return false;
    reason = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    return true;
}

// The panel's own session: XDG_SESSION_ID when the login set it, else the
// session logind files this process under.
std::optional<QString> OwnSessionId(QString& reason)
{
    const QString fromEnvironment = qEnvironmentVariable("XDG_SESSION_ID");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;

    // The cast matters: the method takes an unsigned 32-bit argument, and a plain int would be
    // sent with another D-Bus type.
    const QDBusMessage byPid = Call(kLogindPath, kManagerInterface, QStringLiteral("GetSessionByPID"),
                                    {QVariant::fromValue(static_cast<uint>(getpid()))});
    if (Failed(byPid, reason))
        return std::nullopt;
    // The reply holds an object path, not the id that TerminateSession wants, so the id is read
    // from that object next.
    const QString sessionPath = byPid.arguments().value(0).value<QDBusObjectPath>().path();

    const QDBusMessage id = Call(sessionPath, kPropertiesInterface, QStringLiteral("Get"),
                                 {QString(kSessionInterface), QStringLiteral("Id")});
    if (Failed(id, reason))
        return std::nullopt;
    // Properties.Get wraps its result in a D-Bus variant, which has to be unpacked before the
    // string can be read.
    const QString sessionId = id.arguments().value(0).value<QDBusVariant>().variant().toString();
    if (sessionId.isEmpty()) {
        reason = QStringLiteral("logind gave no session id for %1").arg(sessionPath);
        return std::nullopt;
    }
    return sessionId;
}

}  // namespace

bool LogindSessionControl::RequestEnd(SessionEnd how, QString& reason)
{
    const QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        reason = bus.lastError().message();
        if (reason.isEmpty())
            reason = QStringLiteral("The system bus cannot be reached.");
        return false;
    }

    // Lets polkit ask the user for authorization. TerminateSession has no such argument and gets
    // the id alone.
    const QVariant interactive(true);
    QDBusMessage reply;
    switch (how) {
    case SessionEnd::LogOff: {
        const std::optional<QString> session = OwnSessionId(reason);
        if (!session)
            return false;
        reply = Call(kLogindPath, kManagerInterface, QStringLiteral("TerminateSession"), {*session});
        break;
    }
    case SessionEnd::PowerOff:
        reply = Call(kLogindPath, kManagerInterface, QStringLiteral("PowerOff"), {interactive});
        break;
    case SessionEnd::Shutdown:
        reply = Call(kLogindPath, kManagerInterface, QStringLiteral("Halt"), {interactive});
        break;
    case SessionEnd::Reboot:
        reply = Call(kLogindPath, kManagerInterface, QStringLiteral("Reboot"), {interactive});
        break;
    }
    // Each case must set the reply: a default QDBusMessage is not an error message and would pass
    // for success.
    return !Failed(reply, reason);
}
