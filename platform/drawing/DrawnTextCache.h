// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

// What drawing a line of text did to the device pixels under it: the same
// text drawn again onto the same pixels is then copied instead of laid out
// and rasterised again (the clock's date line, once a second). The drawing
// reads only the pixels of its area, so equal pixels before give equal
// pixels after.
class DrawnTextCache {
public:
    struct Drawing {
        QString Text;
        QFont Font;
        QRgb Color = 0;
        QRect Rect;
        qreal Ratio = 1.0;
        Qt::LayoutDirection Direction = Qt::LeftToRight;
    };

    // Writes the remembered result into `image` if `drawing` was seen over
    // exactly the pixels `image` now holds in `area` (device pixels).
    bool Replay(const Drawing& drawing, QImage& image, const QRect& area);
    // Whether to keep the pixels of `drawing` once it is done: only a line
    // drawn in its rectangle with the same text as the time before. A line
    // whose text changes from one drawing to the next (the clock's time)
    // never comes back over the same pixels, so copying them would only cost.
    bool WorthRemembering(const Drawing& drawing);
    // Remembers the pixels of `area` before and after `drawing`; the least
    // recently used drawings go when the count or the bytes would pass the bound.
    void Remember(const Drawing& drawing, QImage before, QImage after);

private:
    struct Entry {
        Drawing Key;
        QImage Before;
        QImage After;
        std::uint64_t LastUse = 0;
    };

    Entry* Find(const Drawing& drawing, const QImage& image, const QRect& area);
    void MakeRoomFor(std::size_t bytes);

    struct LastText {
        QRect Rect;
        QString Text;
    };

    std::vector<Entry> Entries;
    std::vector<LastText> LastTexts;  // the latest first
    std::size_t Bytes = 0;
    std::uint64_t Uses = 0;
};
