// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>

#include <vector>

class QWidget;

// SPI_GETWORKAREA: the work area the window manager publishes now, on the
// screen that holds `window` (the primary screen when it has none yet), in
// screen pixels.
QRect WorkArea(const QWidget& window);

// Where a dialog's frame of `frameSize` goes: centred on `ownerFrame` (the
// work area's centre when there is no owner to centre on), then moved inside
// `workArea` where it would reach out of it; a frame larger than the work
// area keeps its left or top edge on the work area's.
QRect CentredFrame(const QRect& ownerFrame, const QSize& frameSize, const QRect& workArea);

// MoveWindow on a top-level window whose size only the program decides: the
// window manager is told that `screenRect`'s size is the only one allowed
// (minimum = maximum), so that a user's resize through the manager is
// refused. The limits first widen to take the new size, then close on it, so
// that the manager never refuses the program's own request. A size that
// another client forces on the window is put back.
void MoveFixedSizeWindow(QWidget& window, const QRect& screenRect);
// Which of `monitors` (screen pixels) holds the centre of `rect`, else which
// lies nearest to it, by its index; -1 when there are none.
int MonitorIndexAt(const QRect& rect, const std::vector<QRect>& monitors);
// The work area of MonitorIndexAt among the desktop's monitors (the primary
// one's when there are none): the panel's monitor while it moves.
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
