// SPDX-License-Identifier: MIT
#include "ControlIds.h"
#include "Templates.h"

namespace {
constexpr int kButtonX = 22;
constexpr int kButtonWidth = 142;
constexpr int kButtonHeight = 16;
}  // namespace

// Four buttons, one per way of ending the session; the close box cancels.
const DialogTemplate& ShutdownTemplate()
{
    static const DialogTemplate shutdown{
        kShutdownTemplateId, QStringLiteral("ｳｨﾝﾄﾞｳｽﾞの終了"), 187, 101, DialogFontFace(), kDialogFontPoints, true, true,
        {
            {ControlKind::Button, IDC_SHUTDOWN_LOGOFF, QStringLiteral("ログオフ"), kButtonX, 11, kButtonWidth, kButtonHeight},
            {ControlKind::Button, IDC_SHUTDOWN_POWEROFF, QStringLiteral("電源を切る"), kButtonX, 31, kButtonWidth, kButtonHeight},
            {ControlKind::Button, IDC_SHUTDOWN_SHUTDOWN, QStringLiteral("電源を切れる状態にする"), kButtonX, 51, kButtonWidth,
             kButtonHeight},
            {ControlKind::Button, IDC_SHUTDOWN_REBOOT, QStringLiteral("再起動"), kButtonX, 71, kButtonWidth, kButtonHeight},
        }};
    return shutdown;
}
