// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The line that tells of a start that failed: the link as registered, then
// why, as the launcher gave it.
inline QString LaunchFailureText(const QString& link, const QString& reason)
{
    return QStringLiteral("起動できませんでした: %1（%2）").arg(link, reason);
}
