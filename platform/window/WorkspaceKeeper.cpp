// SPDX-License-Identifier: MIT
#include "WorkspaceKeeper.h"

#include "X11Requests.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

namespace {

constexpr QLatin1String kName{"WorkspaceKeeper"};

xcb_window_t IdOf(const QWidget& window)
{
    return static_cast<xcb_window_t>(window.winId());
}

}  // namespace

void WorkspaceKeeper::Keep(QWidget& window)
{
    if (Connection() && !Keeps(window))
        new WorkspaceKeeper(window);
}

bool WorkspaceKeeper::Keeps(const QWidget& window)
{
    return window.findChild<QObject*>(QString(kName), Qt::FindDirectChildrenOnly) != nullptr;
}

WorkspaceKeeper::WorkspaceKeeper(QWidget& window) : QObject(&window), Kept(&window)
{
    setObjectName(kName);
    DesktopProperty = Atom(Connection(), "_NET_WM_DESKTOP");
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(this);
}

WorkspaceKeeper::~WorkspaceKeeper()
{
    qApp->removeNativeEventFilter(this);
}

bool WorkspaceKeeper::Owns(const QWidget& window) const
{
    for (const QWidget* owner = window.parentWidget(); owner; owner = owner->parentWidget()) {
        if (owner->window() == Kept)
            return true;
    }
    return false;
}

// Shown windows are created and not yet mapped: the manager reads the
// property when it takes the window on.
bool WorkspaceKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    const Qt::WindowType type = window->windowType();
    if (window->isWindow() && type != Qt::ToolTip && type != Qt::Popup && Kept && Owns(*window))
        PutOnEveryWorkspace(*window);
    return false;
}

void WorkspaceKeeper::PutOnEveryWorkspace(QWidget& window)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    const std::uint32_t desktop = kAllDesktops;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, IdOf(window), DesktopProperty, XCB_ATOM_CARDINAL, 32, 1,
                        &desktop);
    xcb_flush(connection);
}

// The manager tells a window's workspace in _NET_WM_DESKTOP; one that moved
// a kept window onto one workspace is asked to put it back on all.
bool WorkspaceKeeper::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (property->atom == DesktopProperty && property->state == XCB_PROPERTY_NEW_VALUE)
        FollowDesktopChange(property->window);
    return false;
}

void WorkspaceKeeper::FollowDesktopChange(xcb_window_t id)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->testAttribute(Qt::WA_WState_Created) || IdOf(*window) != id)
            continue;
        if (window != Kept && !Owns(*window))
            return;
        QPointer<QWidget> guard(window);
        // After the manager's own handling of the change it just made.
        QMetaObject::invokeMethod(
            this,
            [this, guard] {
                xcb_connection_t* connection = Connection();
                if (!guard || !guard->isVisible() || !connection)
                    return;
                const xcb_window_t window = IdOf(*guard);
                if (CurrentCardinal(connection, window, DesktopProperty, kAllDesktops) == kAllDesktops)
                    return;
                SendToWindowManager(connection, window, DesktopProperty, kAllDesktops, kSourceApplication, 0, 0);
                xcb_flush(connection);
            },
            Qt::QueuedConnection);
        return;
    }
}
