// SPDX-License-Identifier: MIT
#include "StartupNotification.h"

#include "WindowSystem.h"
#include "X11Display.h"

#include <QCoreApplication>
#include <QInputEvent>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unistd.h>

namespace {

constexpr const char kStartupIdVariable[] = "DESKTOP_STARTUP_ID";
constexpr const char kActivationTokenVariable[] = "XDG_ACTIVATION_TOKEN";

// The screen number of DISPLAY (":0.1" is screen 1).
int DisplayScreen()
{
    const QByteArray display = qgetenv("DISPLAY");
    const int dot = display.lastIndexOf('.');
    const int colon = display.lastIndexOf(':');
    // The dot counts only after the last colon, since a host name may hold dots too: ":0.1" has
    // its dot at 2 and its colon at 0 and gives 1, while "host.example:0" and ":0" give 0.
    return dot > colon ? display.mid(dot + 1).toInt() : 0;
}

std::string HostName()
{
    char name[256] = {};
    // The last byte is kept out of the call's reach and stays zero, because gethostname may leave
    // a name that it cuts without a terminator.
    if (gethostname(name, sizeof name - 1) != 0)
        return "localhost";
    std::string host(name);
    // isalnum is undefined for negative values, hence the cast. The underscore is replaced too
    // ("my_pc" becomes "my-pc"), so the host part can never hold the "_TIME" that marks the time
    // in an id.
    const auto unsafe = [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-'; };
    std::replace_if(host.begin(), host.end(), unsafe, '-');
    return host;
}

std::string ValueOf(const std::vector<std::string>& variables, const char* name)
{
    // With the '=' in the prefix, a variable whose name merely begins with `name` does not match.
    const std::string prefix = std::string(name) + "=";
    for (const std::string& variable : variables) {
        if (variable.compare(0, prefix.size(), prefix) == 0)
            return variable.substr(prefix.size());
    }
    return {};
}

}  // namespace

std::string MakeStartupId(const std::string& uniquePart, std::uint32_t time)
{
    // Time 0 means that no input has been seen. Otherwise "a-1" with time 5000 gives
    // "a-1_TIME5000".
    return time == 0 ? uniquePart : uniquePart + "_TIME" + std::to_string(time);
}

std::string StartupMessage(const std::string& kind, const std::vector<std::pair<std::string, std::string>>& keys)
{
    std::string message = kind + ":";
    for (const auto& [key, value] : keys) {
        message += " " + key + "=\"";
        for (const char c : value) {
            // A quote inside a value would end it early for the reader: a"b is sent as a\"b.
            if (c == '"' || c == '\\')
                message += '\\';
            message += c;
        }
        message += '"';
    }
    return message;
}

StartupNotifier::StartupNotifier(WindowSystem& windows) : Windows(windows)
{
    // A filter on the application object sees the events of its widgets before they do. The
    // notifier must be made after the application: without one nothing is installed, InputTime
    // stays 0 and ids carry no time.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

StartupNotifier::~StartupNotifier()
{
    // Remove erases from Waiting, which would invalidate the iterator of a loop over the set
    // itself, so the loop runs over a copy.
    const std::set<std::string> waiting = Waiting;
    for (const std::string& id : waiting)
        Remove(id);
}

// Qt's input events carry the X server's time of the event.
bool StartupNotifier::eventFilter(QObject* /*watched*/, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        InputTime = static_cast<std::uint32_t>(static_cast<QInputEvent*>(event)->timestamp());
        break;
    default:
        break;
    }
    // False passes the event on: the filter only notes the time.
    return false;
}

std::vector<std::string> StartupNotifier::Begin(const std::string& name, const std::string& binary)
{
    if (!Windows.TakesStartupMessages())
        return {};
    // The process number and host separate this panel from others, and Sequence separates launches
    // within it, even two from the same click with the same InputTime.
    const std::string unique =
        "kestrapad-" + std::to_string(getpid()) + "-" + std::to_string(++Sequence) + "-" + HostName();
    const std::string id = MakeStartupId(unique, InputTime);
    std::vector<std::pair<std::string, std::string>> keys{{"ID", id}, {"NAME", name},
                                                         {"SCREEN", std::to_string(DisplayScreen())},
                                                         {"BIN", binary}};
    if (InputTime != 0)
        keys.emplace_back("TIMESTAMP", std::to_string(InputTime));
    // Sent before the variables are returned, so the sequence is already announced when the caller
    // starts the program.
    Windows.BroadcastStartupMessage(DisplayScreen(), StartupMessage("new", keys));
    Waiting.insert(id);
    // With `this` as its context the timer is dropped when the notifier is destroyed. The id is
    // captured by value because it must outlast this call.
    QTimer::singleShot(kSequenceTimeoutMs, this, [this, id] { Remove(id); });

    std::vector<std::string> variables{std::string(kStartupIdVariable) + "=" + id};
    if (OnWaylandSession())
        variables.push_back(std::string(kActivationTokenVariable) + "=" + id);
    return variables;
}

void StartupNotifier::Cancel(const std::vector<std::string>& variables)
{
    // When Begin returned no variables the id is empty and there is nothing to end.
    const std::string id = ValueOf(variables, kStartupIdVariable);
    if (!id.empty())
        Remove(id);
}

// A program that mapped its window has usually ended its sequence itself;
// removing an id the window manager no longer knows is harmless.
void StartupNotifier::Remove(const std::string& id)
{
    // The timeout, Cancel and the destructor can each arrive with the same id. Erasing it first
    // lets only one of them send the "remove" message.
    if (Waiting.erase(id) == 0)
        return;
    Windows.BroadcastStartupMessage(DisplayScreen(), StartupMessage("remove", {{"ID", id}}));
}
