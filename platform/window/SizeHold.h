// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>

#include <cstddef>
#include <deque>

// The reckoning of a window whose size only the program decides, apart from
// the window: which sizes it is given are late answers to the program's own
// requests (a slide asks for many sizes in a row), which one another client
// forced on it, and when that client insists (a tiling manager answering
// with the same foreign size again), so that the window keeps it.
class SizeHold {
public:
    // How many of the program's latest requests still count as its own.
    static constexpr std::size_t kRecentRequests = 16;

    // The program asked for `size`.
    void Asked(const QSize& size);

    // The window was given `size` under the limits `minimum` and `maximum`:
    // true when the size is to be put back.
    bool Resized(const QSize& size, const QSize& minimum, const QSize& maximum);

    // A size the limits refuse and the program did not ask for lately.
    bool IsForeign(const QSize& size, const QSize& minimum, const QSize& maximum) const;

private:
    std::deque<QSize> Recent;
    QSize Refused;
};
