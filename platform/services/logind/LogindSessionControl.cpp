// SPDX-License-Identifier: MIT
#include "LogindSessionControl.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

#include <memory>

#include <unistd.h>

namespace {

constexpr const char kLogindService[] = "org.freedesktop.login1";
constexpr const char kLogindPath[] = "/org/freedesktop/login1";
constexpr const char kManagerInterface[] = "org.freedesktop.login1.Manager";
constexpr const char kSessionInterface[] = "org.freedesktop.login1.Session";
constexpr const char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
// Interactive requests may wait for the user to answer a polkit agent.
constexpr int kCallTimeoutMs = 120000;

using Reply = std::function<void(const QDBusMessage& reply)>;

// Calls `method` and hands its reply (or error) to `then` from the event loop.
void Call(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments,
          Reply then)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kLogindService, path, interface, method);
    message.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(message, kCallTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [then = std::move(then)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         then(finished->reply());
                     });
}

bool Failed(const QDBusMessage& reply, const SessionControl::Answer& answer)
{
    if (reply.type() != QDBusMessage::ErrorMessage)
        return false;
    answer(false, ExplainDbusError(reply.errorName(), reply.errorMessage()));
    return true;
}

void Finish(const QDBusMessage& reply, const SessionControl::Answer& answer)
{
    if (!Failed(reply, answer))
        answer(true, QString());
}

void TerminateSession(const QString& sessionId, const SessionControl::Answer& answer)
{
    Call(kLogindPath, kManagerInterface, QStringLiteral("TerminateSession"), {sessionId},
         [answer](const QDBusMessage& reply) { Finish(reply, answer); });
}

// The panel's own session: XDG_SESSION_ID when the login set it, else the
// session logind files this process under (its path, then its Id).
void TerminateOwnSession(const SessionControl::Answer& answer)
{
    const QString fromEnvironment = qEnvironmentVariable("XDG_SESSION_ID");
    if (!fromEnvironment.isEmpty()) {
        TerminateSession(fromEnvironment, answer);
        return;
    }
    const auto withId = [answer](const QDBusMessage& reply) {
        if (Failed(reply, answer))
            return;
        const QString sessionId = reply.arguments().value(0).value<QDBusVariant>().variant().toString();
        if (sessionId.isEmpty()) {
            answer(false, QStringLiteral("このセッションが logind に見つかりません。"));
            return;
        }
        TerminateSession(sessionId, answer);
    };
    const auto withPath = [answer, withId](const QDBusMessage& reply) {
        if (Failed(reply, answer))
            return;
        const QString sessionPath = reply.arguments().value(0).value<QDBusObjectPath>().path();
        Call(sessionPath, kPropertiesInterface, QStringLiteral("Get"),
             {QString(kSessionInterface), QStringLiteral("Id")}, withId);
    };
    Call(kLogindPath, kManagerInterface, QStringLiteral("GetSessionByPID"),
         {QVariant::fromValue(static_cast<uint>(getpid()))}, withPath);
}

}  // namespace

QString ExplainDbusError(const QString& errorName, const QString& errorMessage)
{
    static const QStringList unreachable{
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.NoServer"),
        QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
        QStringLiteral("org.freedesktop.DBus.Error.FileNotFound"),
        QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
    };
    static const QStringList noAnswer{
        QStringLiteral("org.freedesktop.DBus.Error.NoReply"),
        QStringLiteral("org.freedesktop.DBus.Error.Timeout"),
        QStringLiteral("org.freedesktop.DBus.Error.TimedOut"),
    };
    static const QStringList refused{
        QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
        QStringLiteral("org.freedesktop.DBus.Error.AuthFailed"),
        QStringLiteral("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"),
    };
    QString said = QStringLiteral("logind が要求を受け付けませんでした。");
    if (unreachable.contains(errorName))
        said = QStringLiteral("logind に接続できませんでした。");
    else if (noAnswer.contains(errorName))
        said = QStringLiteral("logind から応答がありませんでした。");
    else if (refused.contains(errorName))
        said = QStringLiteral("この操作は許可されませんでした。");
    const QString systemWords = errorMessage.isEmpty() ? errorName : errorMessage;
    return systemWords.isEmpty() ? said : said + QStringLiteral("\n（") + systemWords + QStringLiteral("）");
}

void LogindSessionControl::RequestEnd(SessionEnd how, Answer answer)
{
    const QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        const QString systemWords = bus.lastError().message();
        answer(false, QStringLiteral("システムバスに接続できませんでした。") +
                          (systemWords.isEmpty() ? QString() : QStringLiteral("\n（") + systemWords + QStringLiteral("）")));
        return;
    }

    const QVariant interactive(true);
    const auto finish = [answer](const QDBusMessage& reply) { Finish(reply, answer); };
    switch (how) {
    case SessionEnd::LogOff:
        TerminateOwnSession(answer);
        break;
    case SessionEnd::PowerOff:
        Call(kLogindPath, kManagerInterface, QStringLiteral("PowerOff"), {interactive}, finish);
        break;
    case SessionEnd::Shutdown:
        Call(kLogindPath, kManagerInterface, QStringLiteral("Halt"), {interactive}, finish);
        break;
    case SessionEnd::Reboot:
        Call(kLogindPath, kManagerInterface, QStringLiteral("Reboot"), {interactive}, finish);
        break;
    }
}
