#pragma once

#include "Services.h"

// Ends the session through systemd-logind on Qt's standard system bus
// connection (which honours DBUS_SYSTEM_BUS_ADDRESS). No other way is tried.
class LogindSessionControl : public SessionControl {
public:
    bool RequestEnd(SessionEnd how, QString& reason) override;
};
