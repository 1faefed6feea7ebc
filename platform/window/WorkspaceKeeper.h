// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

#include <xcb/xcb.h>

class QWidget;

// Keeps a window, and every window it owns, on every workspace. Some window
// managers put a dialog on the current workspace only, and then move its
// owner there too (metacity keeps a modal dialog with its owner), or leave
// the dialog behind when the user switches.
class WorkspaceKeeper : public QObject, public QAbstractNativeEventFilter {
public:
    // From now on `window` and the windows it owns stay on every workspace.
    static void Keep(QWidget& window);
    // Whether Keep has been asked for `window`.
    static bool Keeps(const QWidget& window);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WorkspaceKeeper(QWidget& window);
    ~WorkspaceKeeper() override;

    bool Owns(const QWidget& window) const;
    void PutOnEveryWorkspace(QWidget& window);
    void FollowDesktopChange(xcb_window_t window);

    QPointer<QWidget> Kept;
    xcb_atom_t DesktopProperty = XCB_ATOM_NONE;
};
