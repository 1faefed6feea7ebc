#pragma once

#include "Rect.h"

class DibImage;

// Where a DibImage is drawn: the platform's drawing surface implements it.
class DibTarget {
public:
    virtual ~DibTarget() = default;

    // Copies `source` of the picture (y = 0 at its top row as displayed) onto
    // `destination`, replacing the pixels there. Reads only the image's held
    // bytes; where the source reaches past the picture the destination is
    // left as it was.
    virtual void DrawDib(const DibImage& image, const Rect& destination, const Rect& source) = 0;
};
