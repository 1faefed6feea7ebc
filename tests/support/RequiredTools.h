// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Whether every tool a test needs must be there: the test command sets
// KESTRAPAD_REQUIRE_ALL=1, since it installs them all, and there a test that
// skips for want of one would pass unseen.
inline bool AllToolsRequired()
{
    return qEnvironmentVariable("KESTRAPAD_REQUIRE_ALL") == QLatin1String("1");
}
