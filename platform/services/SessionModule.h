// SPDX-License-Identifier: MIT
#pragma once

#include "Services.h"

#include <memory>

// The file beside the program that ends the session over D-Bus. Only it
// links Qt's D-Bus module, so the panel starts without loading any of it.
constexpr char kSessionModuleName[] = "kestrapad-logind.so";
// Its one entry point: SessionControl* (void), the caller owns the result.
constexpr char kSessionModuleEntry[] = "KestrapadMakeSessionControl";

// The module's session control, loaded at the first request and kept (the
// module is never unloaded). A module that cannot be loaded is reported as
// the answer to the request.
class LoadedSessionControl : public SessionControl {
public:
    explicit LoadedSessionControl(QString modulePath);
    ~LoadedSessionControl() override;

    void RequestEnd(SessionEnd how, Answer answer) override;

private:
    SessionControl* Load(QString& reason);

    QString ModulePath;
    std::unique_ptr<SessionControl> Loaded;
};
