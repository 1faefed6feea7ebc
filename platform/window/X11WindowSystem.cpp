// SPDX-License-Identifier: MIT
#include "X11WindowSystem.h"

#include "ModalActivation.h"
#include "StartupPieces.h"
#include "TitleBarType.h"
#include "X11Display.h"
#include "WorkspaceKeeper.h"
#include "X11Requests.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QImage>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kNetWmStateAdd = 1;
// How often WaitForSize asks the server: short beside a window manager's answer.
constexpr std::chrono::microseconds kSizePollInterval{250};
const char* const kStateNames[] = {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"};

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kMotifHintsFunctions = 1u << 0;
constexpr std::uint32_t kMotifHintsDecorations = 1u << 1;
constexpr std::uint32_t kMotifFunctionMove = 1u << 2;
constexpr std::uint32_t kMotifFunctionClose = 1u << 5;
constexpr std::uint32_t kMotifDecorBorder = 1u << 1;
constexpr std::uint32_t kMotifDecorTitle = 1u << 3;
constexpr std::uint32_t kMotifDecorMenu = 1u << 4;
constexpr std::uint32_t kMotifHintsLength = 5;

// Qt offers WM_TAKE_FOCUS on every window. With the input hint False that
// makes ICCCM's globally active model: a window manager counts the panel as
// focusable, hands it the focus when one of its dialogs closes, and the
// keyboard then reaches no window. Without it the panel is a No Input window.
void DeclineFocusOffers(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t takeFocus = Atom(connection, "WM_TAKE_FOCUS");
    std::vector<xcb_atom_t> offered = CurrentAtoms(connection, window, protocols);
    const auto kept = std::remove(offered.begin(), offered.end(), takeFocus);
    if (kept == offered.end())
        return;
    offered.erase(kept, offered.end());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(offered.size()), offered.data());
}

// The properties a window manager reads when it first manages the window.
void SetInitialProperties(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t netWmState = Atom(connection, "_NET_WM_STATE");
    std::vector<xcb_atom_t> states = CurrentAtoms(connection, window, netWmState);
    for (const char* name : kStateNames) {
        const xcb_atom_t state = Atom(connection, name);
        if (std::find(states.begin(), states.end(), state) == states.end())
            states.push_back(state);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
    const std::uint32_t desktop = kAllDesktops;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, "_NET_WM_DESKTOP"),
                        XCB_ATOM_CARDINAL, 32, 1, &desktop);
    // A utility window, but one without WM_TRANSIENT_FOR: Qt's own utility
    // type would make it transient for the whole application.
    const xcb_atom_t utility = Atom(connection, "_NET_WM_WINDOW_TYPE_UTILITY");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &utility);
}

// A managed window changes its states only through requests to the window manager.
void RequestFromWindowManager(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t netWmState = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t above = Atom(connection, kStateNames[0]);
    const xcb_atom_t skipTaskbar = Atom(connection, kStateNames[1]);
    const xcb_atom_t skipPager = Atom(connection, kStateNames[2]);
    SendToWindowManager(connection, window, netWmState, kNetWmStateAdd, above, skipTaskbar, kSourceApplication);
    SendToWindowManager(connection, window, netWmState, kNetWmStateAdd, skipPager, XCB_ATOM_NONE, kSourceApplication);
    SendToWindowManager(connection, window, Atom(connection, "_NET_WM_DESKTOP"), kAllDesktops, kSourceApplication, 0, 0);
}

void AskForPanelStates(xcb_connection_t* connection, QWidget& window)
{
    const auto id = static_cast<xcb_window_t>(window.winId());
    SetInitialProperties(connection, id);
    if (window.windowFlags() & Qt::WindowDoesNotAcceptFocus)
        DeclineFocusOffers(connection, id);
    xcb_flush(connection);
    QPointer<QWidget> guard(&window);
    QMetaObject::invokeMethod(
        &window,
        [guard] {
            xcb_connection_t* later = Connection();
            if (!guard || !later || !guard->isVisible())
                return;
            RequestFromWindowManager(later, static_cast<xcb_window_t>(guard->winId()));
            xcb_flush(later);
        },
        Qt::QueuedConnection);
}

// WM_STATE's first field; 0 (withdrawn) when the manager has set none.
std::uint32_t CurrentState(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t wmState)
{
    std::uint32_t state = 0;
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, wmState, wmState, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        state = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return state;
}

}  // namespace

// The states both on the window before it is mapped and from the window
// manager once it is. A window that accepts no focus also stops offering to
// take it (no WM_TAKE_FOCUS). The window and those it owns stay on every
// workspace.
void X11WindowSystem::SetPanelStates(QWidget& window)
{
    xcb_connection_t* connection = Connection();
    if (!connection || !window.isWindow())
        return;
    AskForPanelStates(connection, window);
    WorkspaceKeeper::Keep(window);
}

// ICCCM's WM_STATE, set by the manager while it manages the window.
constexpr std::uint32_t kIconicState = 3;

void X11WindowSystem::MapWithdrawn(QWidget& window)
{
    xcb_connection_t* connection = Connection();
    if (!connection || !window.isWindow() || !window.isVisible() || !window.testAttribute(Qt::WA_WState_Created))
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr);
    const bool unmapped = attributes && attributes->map_state == XCB_MAP_STATE_UNMAPPED;
    std::free(attributes);
    const xcb_atom_t wmState = Atom(connection, "WM_STATE");
    if (!unmapped || CurrentState(connection, id, wmState) == kIconicState)
        return;
    // A manager drops the EWMH states of a window it lets go.
    if (WorkspaceKeeper::Keeps(window))
        AskForPanelStates(connection, window);
    xcb_map_window(connection, id);
    xcb_flush(connection);
}

// Through the Motif hints, decorations and functions both: some managers
// read only one of them; and through the type where a manager reads neither.
void X11WindowSystem::SetFrame(QWidget& window, WindowFrame frame)
{
    xcb_connection_t* connection = Connection();
    if (!connection || !window.isWindow())
        return;
    std::uint32_t functions = kMotifFunctionMove;
    std::uint32_t decorations = 0;
    if (frame != WindowFrame::None)
        decorations = kMotifDecorBorder | kMotifDecorTitle;
    if (frame == WindowFrame::TitleWithClose) {
        functions |= kMotifFunctionClose;
        decorations |= kMotifDecorMenu;
    }
    const std::uint32_t hints[kMotifHintsLength] = {kMotifHintsFunctions | kMotifHintsDecorations, functions,
                                                    decorations, 0, 0};
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t motif = Atom(connection, "_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, kMotifHintsLength, hints);
    if (frame != WindowFrame::None)
        SetTitleBarType(connection, id, WindowManagerName(connection, RootOf(connection, id)));
    xcb_flush(connection);
}

namespace {

constexpr std::uint32_t kFrameExtentCount = 4;  // left, right, top, bottom

bool ReadFrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, QMargins& extents)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, XCB_ATOM_CARDINAL, 0, kFrameExtentCount);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    const bool found = reply && reply->format == 32 && reply->type == XCB_ATOM_CARDINAL &&
                       xcb_get_property_value_length(reply) == static_cast<int>(4 * kFrameExtentCount);
    if (found) {
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        extents = QMargins(static_cast<int>(values[0]), static_cast<int>(values[2]), static_cast<int>(values[1]),
                           static_cast<int>(values[3]));
    }
    std::free(reply);
    return found;
}

// The manager counts the screen's pixels; Qt places windows in its own,
// which are larger by the device pixel ratio.
QMargins InWindowPixels(const QMargins& extents, const QWidget& window)
{
    const qreal ratio = window.devicePixelRatioF();
    const auto scaled = [ratio](int value) { return qRound(value / ratio); };
    return QMargins(scaled(extents.left()), scaled(extents.top()), scaled(extents.right()), scaled(extents.bottom()));
}

}  // namespace

QMargins X11WindowSystem::FrameExtents(QWidget& window, int waitMs)
{
    return InWindowPixels(FrameExtentsOnScreen(window, waitMs), window);
}

// _NET_FRAME_EXTENTS; asked for with _NET_REQUEST_FRAME_EXTENTS when the
// manager has not set it yet.
QMargins X11WindowSystem::FrameExtentsOnScreen(QWidget& window, int waitMs)
{
    xcb_connection_t* connection = Connection();
    QMargins extents;
    if (!connection || !window.isWindow())
        return extents;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t property = Atom(connection, "_NET_FRAME_EXTENTS");
    if (ReadFrameExtents(connection, id, property, extents) || waitMs <= 0)
        return extents;
    SendToWindowManager(connection, id, Atom(connection, "_NET_REQUEST_FRAME_EXTENTS"), 0, 0, 0, 0);
    xcb_flush(connection);
    constexpr auto kPoll = std::chrono::milliseconds(2);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (ReadFrameExtents(connection, id, property, extents))
            break;
        std::this_thread::sleep_for(kPoll);
    }
    return extents;
}

namespace {

// Qt selects property changes on its windows: the manager's first
// _NET_FRAME_EXTENTS, or a change of it, arrives as a PropertyNotify.
class FrameExtentsWatch : public QObject, public QAbstractNativeEventFilter {
public:
    FrameExtentsWatch(QWidget& window, xcb_atom_t property, std::function<void()> changed)
        : QObject(&window), Window(static_cast<xcb_window_t>(window.winId())), Property(property),
          Changed(std::move(changed))
    {
        qApp->installNativeEventFilter(this);
    }
    ~FrameExtentsWatch() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (Changed && eventType == "xcb_generic_event_t") {
            const auto* event = static_cast<const xcb_generic_event_t*>(message);
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY && property->window == Window &&
                property->atom == Property) {
                // After Qt has seen the event: the frame geometry it reports is the new one.
                QMetaObject::invokeMethod(this, std::exchange(Changed, {}), Qt::QueuedConnection);
                deleteLater();
            }
        }
        return false;
    }

private:
    xcb_window_t Window;
    xcb_atom_t Property;
    std::function<void()> Changed;
};

}  // namespace

// The manager's PropertyNotify of _NET_FRAME_EXTENTS on the window.
void X11WindowSystem::WhenFrameExtentsChange(QWidget& window, int withinMs, std::function<void()> changed)
{
    xcb_connection_t* connection = Connection();
    if (!connection || !window.isWindow())
        return;
    auto* watch = new FrameExtentsWatch(window, Atom(connection, "_NET_FRAME_EXTENTS"), std::move(changed));
    QTimer::singleShot(withinMs, watch, &QObject::deleteLater);
}

void X11WindowSystem::ActivateModalOnBlockedClicks()
{
    ActivateModalWindowOnBlockedClicks();
}

// The window's background pixmap, with the old contents dropped on every
// resize: a window that changes size shows only complete frames, no
// uncovered strip and no part of the old picture left at its old place.
void X11WindowSystem::SetBackground(QWidget& window, const QImage& frame)
{
    xcb_connection_t* connection = Connection();
    if (!connection || !window.isWindow() || frame.isNull() || frame.format() != QImage::Format_RGB32)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    const std::uint8_t depth = geometry ? geometry->depth : 0;
    std::free(geometry);
    if (depth != 24)  // RGB32 rows are what a 24-bit window's pixmap holds
        return;
    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    xcb_create_pixmap(connection, depth, pixmap, id, static_cast<std::uint16_t>(frame.width()),
                      static_cast<std::uint16_t>(frame.height()));
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, pixmap, 0, nullptr);
    // In bands that each fit one request.
    const std::uint32_t stride = static_cast<std::uint32_t>(frame.bytesPerLine());
    const std::uint32_t maximum = xcb_get_maximum_request_length(connection) * 4 - 64;
    const int rowsPerBand = std::max(1, static_cast<int>(maximum / stride));
    for (int top = 0; top < frame.height(); top += rowsPerBand) {
        const int rows = std::min(rowsPerBand, frame.height() - top);
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, static_cast<std::uint16_t>(frame.width()),
                      static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(top), 0, depth,
                      stride * static_cast<std::uint32_t>(rows), frame.constScanLine(top));
    }
    const std::uint32_t values[] = {pixmap, XCB_GRAVITY_BIT_FORGET};
    xcb_change_window_attributes(connection, id, XCB_CW_BACK_PIXMAP | XCB_CW_BIT_GRAVITY, values);
    xcb_free_gc(connection, gc);
    xcb_free_pixmap(connection, pixmap);
    xcb_flush(connection);
}

bool X11WindowSystem::HasBackground(const QWidget& window) const
{
    return Connection() != nullptr && window.isWindow();
}

// The geometry is read from the server itself: Qt takes a size as the
// window's the moment it asks for it.
void X11WindowSystem::WaitForSize(QWidget& window, const QSize& size, int waitMs)
{
    xcb_connection_t* connection = Connection();
    if (!connection || !window.isWindow())
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const qreal ratio = window.devicePixelRatioF();
    const QSize wanted(qRound(size.width() * ratio), qRound(size.height() * ratio));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
        const bool held = !geometry || QSize(geometry->width, geometry->height) == wanted;
        std::free(geometry);
        if (held || std::chrono::steady_clock::now() >= deadline)
            return;
        std::this_thread::sleep_for(kSizePollInterval);
    }
}

namespace {

xcb_window_t ScreenRoot(xcb_connection_t* connection, int screenNumber)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; screens.rem > 0 && i < screenNumber; ++i)
        xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data->root : static_cast<xcb_window_t>(XCB_NONE);
}

}  // namespace

bool X11WindowSystem::TakesStartupMessages() const
{
    return Connection() != nullptr;
}

// The message goes to the root window in its pieces (StartupPieces.h): the
// first as _NET_STARTUP_INFO_BEGIN, the others as _NET_STARTUP_INFO, all
// from a window of ours made for the purpose.
void X11WindowSystem::BroadcastStartupMessage(int screen, const std::string& message)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    static const xcb_atom_t beginAtom = Atom(connection, "_NET_STARTUP_INFO_BEGIN");
    static const xcb_atom_t infoAtom = Atom(connection, "_NET_STARTUP_INFO");
    const xcb_window_t root = ScreenRoot(connection, screen);
    if (root == XCB_NONE || beginAtom == XCB_NONE || infoAtom == XCB_NONE)
        return;

    const xcb_window_t sender = xcb_generate_id(connection);
    const std::uint32_t values[] = {1};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, sender, root, -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, values);
    bool first = true;
    for (const StartupPiece& piece : StartupPieces(message)) {
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = sender;
        event.type = std::exchange(first, false) ? beginAtom : infoAtom;
        static_assert(sizeof event.data.data8 == kStartupBytesPerPiece, "a piece fills one client message");
        std::memcpy(event.data.data8, piece.data(), piece.size());
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
    }
    xcb_destroy_window(connection, sender);
    xcb_flush(connection);
}
