// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

#include <set>
#include <utility>

// The places (x, y) of an image's pixels.
using Pixels = std::set<std::pair<int, int>>;

// Every pixel of `image` that is exactly `color`.
inline Pixels PixelsOf(const QImage& image, QRgb color)
{
    Pixels found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == color)
                found.insert({x, y});
    return found;
}
