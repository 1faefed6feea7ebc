// SPDX-License-Identifier: MIT
// The floor a Qt Widgets panel can reach: a bare frameless, always-on-top
// tool window of the panel's size that paints a background and a clock line,
// and repaints only the clock rectangle once a second.
#include <QApplication>
#include <QBasicTimer>
#include <QPainter>
#include <QTime>
#include <QTimerEvent>
#include <QWidget>

namespace {

constexpr int kWidth = 184;
constexpr int kHeight = 260;
constexpr QRect kClockArea(10, 215, 140, 20);
constexpr int kTickMilliseconds = 1000;

class ReferencePanel : public QWidget {
public:
    ReferencePanel()
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
    {
        setFixedSize(kWidth, kHeight);
        Ticks.start(kTickMilliseconds, this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x40, 0x60, 0x80));
        painter.setPen(Qt::white);
        painter.drawText(kClockArea, Qt::AlignCenter, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    }

    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() == Ticks.timerId())
            update(kClockArea);
    }

private:
    QBasicTimer Ticks;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ReferencePanel panel;
    panel.show();
    return app.exec();
}
