// SPDX-License-Identifier: MIT
#include "ModalActivation.h"

#include "X11Display.h"
#include "X11Requests.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

QWindow* TopLevelWindowOf(xcb_window_t id)
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->handle() && static_cast<xcb_window_t>(window->winId()) == id)
            return window;
    return nullptr;
}

// Whether `window` belongs to `modal`: the modal window itself, or one it owns.
bool BelongsTo(const QWindow* window, const QWindow* modal)
{
    for (; window; window = window->transientParent())
        if (window == modal)
            return true;
    return false;
}

class BlockedClickFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_BUTTON_PRESS)
            return false;
        QWindow* modal = QGuiApplication::modalWindow();
        if (!modal || !modal->isVisible() || QApplication::activePopupWidget())
            return false;
        const QWindow* clicked = TopLevelWindowOf(reinterpret_cast<const xcb_button_press_event_t*>(event)->event);
        if (clicked && !BelongsTo(clicked, modal))
            modal->requestActivate();
        return false;  // Qt drops it as before
    }
};

bool HoldsTheFocus(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const bool holds = reply && reply->focus == window;
    std::free(reply);
    return holds;
}

// Qt asks for the activation of a clicked window only when it is not Qt's
// focus window, and Qt learns of a lost focus only a while later; openbox
// gives no focus for a click inside a window typed as a menu, as the dialogs
// are there. A click inside the modal window that does not hold the X focus
// asks for it.
class ModalClickFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress || watched != QGuiApplication::modalWindow())
            return false;
        auto* modal = static_cast<QWindow*>(watched);
        xcb_connection_t* connection = Connection();
        if (connection && !HoldsTheFocus(connection, static_cast<xcb_window_t>(modal->winId())))
            modal->requestActivate();
        return false;
    }
};

}  // namespace

void ActivateModalWindowOnBlockedClicks()
{
    if (!RunsOnX11())
        return;
    static BlockedClickFilter filter;
    static ModalClickFilter modalClicks;
    static bool installed = false;
    if (!installed) {
        qApp->installNativeEventFilter(&filter);
        qApp->installEventFilter(&modalClicks);
        installed = true;
    }
}
