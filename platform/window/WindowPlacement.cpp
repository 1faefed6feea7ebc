#include "WindowPlacement.h"

#include "WindowSystem.h"
#include "X11Display.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <deque>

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

// Window managers hold a user's resize to the size hints, yet some grant
// another client's resize request (xdotool windowsize, wmctrl) in full, and
// the window shows what lies outside its picture. This puts the size back.
// The manager's late answers to the program's own recent requests (a slide
// asks for many sizes in a row) are no foreign size; a manager that answers
// with the same foreign size again insists (a tiling manager): the window
// then keeps the size it is given.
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
        Recent.push_back(rect.size());
        if (Recent.size() > kRecentRequests)
            Recent.pop_front();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &Window && event->type() == QEvent::Resize)
            Check();
        return false;
    }

private:
    static constexpr QLatin1String kName{"FixedSizeHold"};
    static constexpr std::size_t kRecentRequests = 16;

    explicit FixedSizeHold(QWidget& window) : QObject(&window), Window(window)
    {
        setObjectName(kName);
        window.installEventFilter(this);
    }

    bool IsForeign(const QSize& size) const
    {
        const QSize fixed = Window.minimumSize();
        return fixed == Window.maximumSize() && size != fixed &&
               std::find(Recent.begin(), Recent.end(), size) == Recent.end();
    }

    void Check()
    {
        const QSize size = Window.size();
        if (size == Window.minimumSize())
            Refused = QSize();
        if (!IsForeign(size) || size == Refused)
            return;
        Refused = size;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!IsForeign(Window.size()))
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
    std::deque<QSize> Recent;
    QSize Refused;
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

QRect WorkAreaAt(const QRect& rect)
{
    const QPoint centre = rect.center();
    const QScreen* chosen = QGuiApplication::screenAt(centre);
    if (!chosen) {
        long long nearest = -1;
        for (const QScreen* screen : QGuiApplication::screens()) {
            const QRect area = screen->geometry();
            const long long dx = std::max({0, area.left() - centre.x(), centre.x() - area.right()});
            const long long dy = std::max({0, area.top() - centre.y(), centre.y() - area.bottom()});
            if (nearest < 0 || dx * dx + dy * dy < nearest) {
                nearest = dx * dx + dy * dy;
                chosen = screen;
            }
        }
    }
    if (!chosen)
        chosen = QGuiApplication::primaryScreen();
    return chosen ? chosen->availableGeometry() : QRect();
}

std::vector<MonitorArea> Monitors()
{
    std::vector<MonitorArea> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors.push_back(MonitorArea{screen->geometry(), screen->availableGeometry()});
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
        const QRect area = primary->availableGeometry();
        window.move(Clamped(frame.x(), area.left(), area.right() + 1 - frame.width()),
                    Clamped(frame.y(), area.top(), area.bottom() + 1 - frame.height()));
    }
    window.raise();
}
