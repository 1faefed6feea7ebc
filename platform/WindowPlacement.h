#pragma once

#include <QRect>

#include <vector>

class QWidget;

// SPI_GETWORKAREA: the available geometry of the screen that holds `window`
// (the primary screen when it has none yet), in screen pixels.
QRect WorkArea(const QWidget& window);

// The work area of the monitor that holds the centre of `rect` (screen
// pixels), else of the nearest monitor: the panel's monitor while it moves.
QRect WorkAreaAt(const QRect& rect);

struct MonitorArea {
    QRect Geometry;
    QRect WorkArea;
};
// Every monitor of the desktop, with its work area.
std::vector<MonitorArea> Monitors();

// MoveWindow on a child control: its place in its parent's client pixels.
void MoveChildWindow(QWidget& child, const QRect& clientRect);

// Shows `window` above the others without giving it the focus, and, when it
// lies off every screen, moves it into the primary screen's work area.
void BringIntoView(QWidget& window);
