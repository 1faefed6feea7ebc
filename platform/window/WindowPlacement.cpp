// SPDX-License-Identifier: MIT
#include "WindowPlacement.h"

#include "SizeHold.h"
#include "WindowSystem.h"
#include "X11Display.h"
#include "X11Requests.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Qt keeps the work area it read when the screen appeared, and a manager may
// publish its own (a taskbar's) only after that: the published one is read
// afresh each time. Scaled screens keep Qt's, which is in other units.
QRect CurrentWorkArea(const QScreen& screen)
{
    xcb_connection_t* connection = RunsOnX11() ? Connection() : nullptr;
    std::int32_t area[4];
    if (!connection || screen.devicePixelRatio() != 1.0 ||
        !PublishedWorkArea(connection, xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root, area))
        return screen.availableGeometry();
    const QRect onMonitor = screen.geometry() & QRect(area[0], area[1], area[2], area[3]);
    return onMonitor.isEmpty() ? screen.geometry() : onMonitor;
}

}  // namespace

QRect WorkArea(const QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? CurrentWorkArea(*screen) : QRect();
}

namespace {

// The start of a span of `length` centred on [first, first + ownerLength),
// kept inside [areaFirst, areaFirst + areaLength).
int CentredStart(int first, int ownerLength, int length, int areaFirst, int areaLength)
{
    const int centred = first + (ownerLength - length) / 2;
    return std::max(areaFirst, std::min(centred, areaFirst + areaLength - length));
}

// Window managers hold a user's resize to the size hints, yet some grant
// another client's resize request (xdotool windowsize, wmctrl) in full, and
// the window shows what lies outside its picture. This puts the size back
// where SizeHold finds it foreign.
class FixedSizeHold : public QObject {
public:
    static FixedSizeHold& Of(QWidget& window)
    {
        // Found by its name: the class has no meta-object of its own to cast to.
        if (QObject* hold = window.findChild<QObject*>(QString(kName), Qt::FindDirectChildrenOnly))
            return *static_cast<FixedSizeHold*>(hold);
        return *new FixedSizeHold(window);
    }

    void Asked(const QRect& rect)
    {
        Last = rect;
        Sizes.Asked(rect.size());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &Window && event->type() == QEvent::Resize &&
            Sizes.Resized(Window.size(), Window.minimumSize(), Window.maximumSize()))
            PutBackSoon();
        return false;
    }

private:
    static constexpr QLatin1String kName{"FixedSizeHold"};

    explicit FixedSizeHold(QWidget& window) : QObject(&window), Window(window)
    {
        setObjectName(kName);
        window.installEventFilter(this);
    }

    // Outside the resize event, and only when the size is still foreign then.
    void PutBackSoon()
    {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!Sizes.IsForeign(Window.size(), Window.minimumSize(), Window.maximumSize()))
                    return;
                if (Last.size() == Window.minimumSize())
                    Window.setGeometry(Last);
                else
                    Window.resize(Window.minimumSize());
            },
            Qt::QueuedConnection);
    }

    QWidget& Window;
    QRect Last;
    SizeHold Sizes;
};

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
    if (!RunsOnX11()) {
        window.setGeometry(screenRect);
        return;
    }
    const QSize size = screenRect.size();
    window.setMinimumSize(window.minimumSize().boundedTo(size));
    window.setMaximumSize(window.maximumSize().expandedTo(size));
    window.setGeometry(screenRect);
    window.setFixedSize(size);
    FixedSizeHold::Of(window).Asked(screenRect);
}

int MonitorIndexAt(const QRect& rect, const std::vector<QRect>& monitors)
{
    const QPoint centre = rect.center();
    int chosen = -1;
    long long nearest = -1;
    for (int i = 0; i < static_cast<int>(monitors.size()); ++i) {
        const QRect& area = monitors[i];
        if (area.contains(centre))
            return i;
        const long long dx = std::max({0, area.left() - centre.x(), centre.x() - area.right()});
        const long long dy = std::max({0, area.top() - centre.y(), centre.y() - area.bottom()});
        if (nearest < 0 || dx * dx + dy * dy < nearest) {
            nearest = dx * dx + dy * dy;
            chosen = i;
        }
    }
    return chosen;
}

QRect WorkAreaAt(const QRect& rect)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    std::vector<QRect> monitors;
    for (const QScreen* screen : screens)
        monitors.push_back(screen->geometry());
    const int chosen = MonitorIndexAt(rect, monitors);
    const QScreen* screen = chosen >= 0 ? screens[chosen] : QGuiApplication::primaryScreen();
    return screen ? CurrentWorkArea(*screen) : QRect();
}

std::vector<MonitorArea> Monitors()
{
    std::vector<MonitorArea> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors.push_back(MonitorArea{screen->geometry(), CurrentWorkArea(*screen)});
    return monitors;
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
    DisplayWindowSystem().MapWithdrawn(window);
    const QRect frame = window.frameGeometry();
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr && !OnSomeScreen(frame)) {
        const QRect area = CurrentWorkArea(*primary);
        window.move(Clamped(frame.x(), area.left(), area.right() + 1 - frame.width()),
                    Clamped(frame.y(), area.top(), area.bottom() + 1 - frame.height()));
    }
    window.raise();
}
