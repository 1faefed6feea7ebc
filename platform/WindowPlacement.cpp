#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QRect WorkArea(const QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void MoveChildWindow(QWidget& child, const QRect& clientRect)
{
    child.setGeometry(clientRect);
}

namespace {

bool OnSomeScreen(const QRect& frame)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().intersects(frame))
            return true;
    }
    return false;
}

int Clamped(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

void BringIntoView(QWidget& window)
{
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    if (!window.isVisible())
        window.show();
    const QRect frame = window.frameGeometry();
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr && !OnSomeScreen(frame)) {
        const QRect area = primary->availableGeometry();
        window.move(Clamped(frame.x(), area.left(), area.right() + 1 - frame.width()),
                    Clamped(frame.y(), area.top(), area.bottom() + 1 - frame.height()));
    }
    window.raise();
}
