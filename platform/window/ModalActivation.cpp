// SPDX-License-Identifier: MIT
#include "ModalActivation.h"

#include "X11Display.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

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

}  // namespace

void ActivateModalWindowOnBlockedClicks()
{
    if (!RunsOnX11())
        return;
    static BlockedClickFilter filter;
    static bool installed = false;
    if (!installed) {
        qApp->installNativeEventFilter(&filter);
        installed = true;
    }
}
