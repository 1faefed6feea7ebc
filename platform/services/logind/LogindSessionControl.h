// SPDX-License-Identifier: MIT
#pragma once

#include "Services.h"

// Ends the session through systemd-logind on Qt's standard system bus
// connection (which honours DBUS_SYSTEM_BUS_ADDRESS). No other way is tried.
// Every call is asynchronous; the answer comes through the event loop.
class LogindSessionControl : public SessionControl {
public:
    void RequestEnd(SessionEnd how, Answer answer) override;
};

// Why a logind call failed, in Japanese, with D-Bus's own words after it.
QString ExplainDbusError(const QString& errorName, const QString& errorMessage);
