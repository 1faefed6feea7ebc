// SPDX-License-Identifier: MIT
#pragma once

#include "Rect.h"

struct DibPixels;

// Where a DibImage is drawn: the platform's drawing surface implements it.
class DibTarget {
public:
    virtual ~DibTarget() = default;

    // Copies `source` of the decoded picture (y = 0 at its top row) onto
    // `destination`, replacing the pixels there; where the source reaches
    // past the picture the destination is left as it was. A picture that
    // could not be decoded is empty and draws nothing.
    virtual void DrawDib(const DibPixels& picture, const Rect& destination, const Rect& source) = 0;
};
