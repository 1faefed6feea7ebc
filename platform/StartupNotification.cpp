#include "StartupNotification.h"

#include <QGuiApplication>
#include <QInputEvent>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unistd.h>

namespace {

constexpr const char kStartupIdVariable[] = "DESKTOP_STARTUP_ID";
constexpr const char kActivationTokenVariable[] = "XDG_ACTIVATION_TOKEN";
constexpr std::size_t kMessageBytesPerEvent = 20;

xcb_connection_t* X11Connection()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application)
        return nullptr;
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The screen number of DISPLAY (":0.1" is screen 1).
int DisplayScreen()
{
    const QByteArray display = qgetenv("DISPLAY");
    const int dot = display.lastIndexOf('.');
    const int colon = display.lastIndexOf(':');
    return dot > colon ? display.mid(dot + 1).toInt() : 0;
}

xcb_window_t RootWindow(xcb_connection_t* connection, int screenNumber)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; screens.rem > 0 && i < screenNumber; ++i)
        xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data->root : XCB_NONE;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

// The message goes to the root window in pieces of 20 bytes, its closing
// zero byte included: the first as _NET_STARTUP_INFO_BEGIN, the others as
// _NET_STARTUP_INFO, all from a window of ours made for the purpose.
void BroadcastMessage(const std::string& message)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    static const xcb_atom_t beginAtom = Atom(connection, "_NET_STARTUP_INFO_BEGIN");
    static const xcb_atom_t infoAtom = Atom(connection, "_NET_STARTUP_INFO");
    const int screen = DisplayScreen();
    const xcb_window_t root = RootWindow(connection, screen);
    if (root == XCB_NONE || beginAtom == XCB_NONE || infoAtom == XCB_NONE)
        return;

    const xcb_window_t sender = xcb_generate_id(connection);
    const uint32_t values[] = {1};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, sender, root, -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, values);
    const std::size_t total = message.size() + 1;
    for (std::size_t offset = 0; offset < total; offset += kMessageBytesPerEvent) {
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = sender;
        event.type = offset == 0 ? beginAtom : infoAtom;
        const std::size_t length = std::min(kMessageBytesPerEvent, total - offset);
        std::memcpy(event.data.data8, message.c_str() + offset, length);
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
    }
    xcb_destroy_window(connection, sender);
    xcb_flush(connection);
}

bool OnWaylandSession()
{
    return qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

std::string HostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return "localhost";
    std::string host(name);
    const auto unsafe = [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-'; };
    std::replace_if(host.begin(), host.end(), unsafe, '-');
    return host;
}

std::string ValueOf(const std::vector<std::string>& variables, const char* name)
{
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
    return time == 0 ? uniquePart : uniquePart + "_TIME" + std::to_string(time);
}

std::string StartupMessage(const std::string& kind, const std::vector<std::pair<std::string, std::string>>& keys)
{
    std::string message = kind + ":";
    for (const auto& [key, value] : keys) {
        message += " " + key + "=\"";
        for (const char c : value) {
            if (c == '"' || c == '\\')
                message += '\\';
            message += c;
        }
        message += '"';
    }
    return message;
}

StartupNotifier::StartupNotifier()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

StartupNotifier::~StartupNotifier()
{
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
    return false;
}

std::vector<std::string> StartupNotifier::Begin(const std::string& name, const std::string& binary)
{
    if (!X11Connection())
        return {};
    const std::string unique =
        "kestrapad-" + std::to_string(getpid()) + "-" + std::to_string(++Sequence) + "-" + HostName();
    const std::string id = MakeStartupId(unique, InputTime);
    std::vector<std::pair<std::string, std::string>> keys{{"ID", id}, {"NAME", name},
                                                         {"SCREEN", std::to_string(DisplayScreen())},
                                                         {"BIN", binary}};
    if (InputTime != 0)
        keys.emplace_back("TIMESTAMP", std::to_string(InputTime));
    BroadcastMessage(StartupMessage("new", keys));
    Waiting.insert(id);
    QTimer::singleShot(kSequenceTimeoutMs, this, [this, id] { Remove(id); });

    std::vector<std::string> variables{std::string(kStartupIdVariable) + "=" + id};
    if (OnWaylandSession())
        variables.push_back(std::string(kActivationTokenVariable) + "=" + id);
    return variables;
}

void StartupNotifier::Cancel(const std::vector<std::string>& variables)
{
    const std::string id = ValueOf(variables, kStartupIdVariable);
    if (!id.empty())
        Remove(id);
}

// A program that mapped its window has usually ended its sequence itself;
// removing an id the window manager no longer knows is harmless.
void StartupNotifier::Remove(const std::string& id)
{
    if (Waiting.erase(id) == 0)
        return;
    BroadcastMessage(StartupMessage("remove", {{"ID", id}}));
}
