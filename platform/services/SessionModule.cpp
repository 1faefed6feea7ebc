// SPDX-License-Identifier: MIT
#include "SessionModule.h"

#include <QLibrary>

namespace {
using MakeSessionControl = SessionControl* (*)();
}  // namespace

LoadedSessionControl::LoadedSessionControl(QString modulePath) : ModulePath(std::move(modulePath)) {}

LoadedSessionControl::~LoadedSessionControl() = default;

void LoadedSessionControl::RequestEnd(SessionEnd how, Answer answer)
{
    QString reason;
    SessionControl* control = Load(reason);
    if (!control) {
        answer(false, reason);
        return;
    }
    control->RequestEnd(how, std::move(answer));
}

SessionControl* LoadedSessionControl::Load(QString& reason)
{
    // Only a successful load is kept, so a request after a failure tries the module again.
    if (Loaded)
        return Loaded.get();
    // Destroying this local QLibrary does not unload the module, so the code behind Loaded stays
    // mapped.
    QLibrary module(ModulePath);
    // resolve() loads the library first, so a missing file and a missing entry point both give
    // null here.
    const auto make = reinterpret_cast<MakeSessionControl>(module.resolve(kSessionModuleEntry));
    if (!make) {
        reason = QStringLiteral("セッションを終了する部品を読み込めませんでした。\n%1\n（%2）")
                     .arg(ModulePath, module.errorString());
        return nullptr;
    }
    Loaded.reset(make());
    return Loaded.get();
}
