// SPDX-License-Identifier: MIT
#pragma once

#include "Services.h"

// The machine's local time.
class SystemClock : public Clock {
public:
    std::tm LocalNow() const override;
    std::chrono::system_clock::time_point WallTime() const override;
};
