// SPDX-License-Identifier: MIT
#include "ShutdownChoices.h"

#include "ControlIds.h"

#include <array>

const ShutdownChoice* FindShutdownChoice(int id)
{
    static const std::array<ShutdownChoice, 4> choices{{
        {IDC_SHUTDOWN_LOGOFF, QStringLiteral("ログオフ？"), SessionEnd::LogOff},
        {IDC_SHUTDOWN_POWEROFF, QStringLiteral("電源切んで？"), SessionEnd::PowerOff},
        {IDC_SHUTDOWN_SHUTDOWN, QStringLiteral("電源切れる状態にすんねんけど、ええん？"), SessionEnd::Shutdown},
        {IDC_SHUTDOWN_REBOOT, QStringLiteral("再起動するん？"), SessionEnd::Reboot},
    }};
    for (const ShutdownChoice& choice : choices) {
        if (choice.ButtonId == id)
            return &choice;
    }
    return nullptr;
}
