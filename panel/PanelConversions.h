// SPDX-License-Identifier: MIT
#pragma once

#include "PanelGeometry.h"
#include "QtColorRef.h"

#include <QRect>

// Our rectangles exclude right and bottom; QRect's right() is inclusive.
inline QRect ToQRect(const Rect& rect)
{
    return QRect(rect.Left, rect.Top, rect.Width(), rect.Height());
}

inline Rect FromQRect(const QRect& rect)
{
    return Rect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}
