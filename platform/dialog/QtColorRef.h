// SPDX-License-Identifier: MIT
#pragma once

#include "ColorText.h"

#include <QColor>

// COLORREF is 0x00BBGGRR: red in the lowest byte.
inline QColor ToQColor(ColorRef color)
{
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

inline ColorRef ToColorRef(const QColor& color)
{
    return MakeColor(color.red(), color.green(), color.blue());
}
