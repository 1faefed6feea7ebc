#pragma once

#include "ColorText.h"
#include "DibTarget.h"
#include "PanelGeometry.h"

#include <QColor>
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

// COLORREF is 0x00BBGGRR: red in the lowest byte.
inline QColor ToQColor(ColorRef color)
{
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

inline DibRect ToDibRect(const Rect& rect)
{
    return DibRect{rect.Left, rect.Top, rect.Right, rect.Bottom};
}
