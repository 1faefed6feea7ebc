// SPDX-License-Identifier: MIT
#pragma once

// A rectangle of pixels that excludes its right and bottom edges, as
// Windows' RECT does.
struct Rect {
    int Left;
    int Top;
    int Right;
    int Bottom;
    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
};
