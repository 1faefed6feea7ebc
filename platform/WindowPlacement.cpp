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

void MoveFixedSizeWindow(QWidget& window, const QRect& screenRect)
{
    // Only a window manager reads size limits; other platforms warn at each.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        window.setGeometry(screenRect);
        return;
    }
    const QSize size = screenRect.size();
    window.setMinimumSize(window.minimumSize().boundedTo(size));
    window.setMaximumSize(window.maximumSize().expandedTo(size));
    window.setGeometry(screenRect);
    window.setFixedSize(size);
}

void MoveChildWindow(QWidget& child, const QRect& clientRect)
{
    child.setGeometry(clientRect);
}
