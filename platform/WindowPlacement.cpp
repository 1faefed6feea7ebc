#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

QRect WorkArea(const QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

namespace {

// The start of a span of `length` centred on [first, first + ownerLength),
// kept inside [areaFirst, areaFirst + areaLength).
int CentredStart(int first, int ownerLength, int length, int areaFirst, int areaLength)
{
    const int centred = first + (ownerLength - length) / 2;
    return std::max(areaFirst, std::min(centred, areaFirst + areaLength - length));
}

}  // namespace

QRect CentredFrame(const QRect& ownerFrame, const QSize& frameSize, const QRect& workArea)
{
    const QRect around = ownerFrame.isEmpty() ? workArea : ownerFrame;
    return QRect(QPoint(CentredStart(around.left(), around.width(), frameSize.width(), workArea.left(), workArea.width()),
                        CentredStart(around.top(), around.height(), frameSize.height(), workArea.top(),
                                     workArea.height())),
                 frameSize);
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
