// SPDX-License-Identifier: MIT
#include "SizeHold.h"

#include <algorithm>

void SizeHold::Asked(const QSize& size)
{
    Recent.push_back(size);
    if (Recent.size() > kRecentRequests)
        Recent.pop_front();
}

// A size put back once and given again is the manager's answer, not a
// client's: putting it back again would never end.
bool SizeHold::Resized(const QSize& size, const QSize& minimum, const QSize& maximum)
{
    if (size == minimum)
        Refused = QSize();
    if (!IsForeign(size, minimum, maximum) || size == Refused)
        return false;
    Refused = size;
    return true;
}

bool SizeHold::IsForeign(const QSize& size, const QSize& minimum, const QSize& maximum) const
{
    return minimum == maximum && size != minimum && std::find(Recent.begin(), Recent.end(), size) == Recent.end();
}
