// SPDX-License-Identifier: MIT
#include "ControlIds.h"
#include "LauncherData.h"
#include "Templates.h"

namespace {
constexpr int kRowTop = 20;
constexpr int kRowStep = 14;
constexpr int kRowHeight = 12;

void AddRow(DialogTemplate& t, int row)
{
    const int y = kRowTop + kRowStep * row;
    t.Controls.push_back({ControlKind::SunkenLabel, IDC_ROW_LABEL_FIRST + row, QString::number(row + 1), 2, y, 40, kRowHeight});
    t.Controls.push_back({ControlKind::Edit, QuickNameId(row), QString(), 44, y, 65, kRowHeight, kTabStop});
    t.Controls.push_back({ControlKind::Edit, QuickLinkId(row), QString(), 111, y, 96, kRowHeight, kTabStop});
    t.Controls.push_back({ControlKind::Button, QuickBrowseId(row), QStringLiteral("参照"), 208, y, 20, kRowHeight});
}
}  // namespace

// The three Quick entries, one row each, tab stops in row order.
const DialogTemplate& QuickRegisterTemplate()
{
    static const DialogTemplate quick = [] {
        DialogTemplate t{kQuickRegisterTemplateId, QStringLiteral("Quickﾒﾆｭｰ登録"), 234, 85, DialogFontFace(), kDialogFontPoints,
                         true, false, {}};
        t.Controls = {
            {ControlKind::SunkenLabel, kNoControlId, QStringLiteral("メニュー番号"), 2, 6, 40, 12},
            {ControlKind::SunkenLabel, kNoControlId, QStringLiteral("名称"), 44, 6, 65, 12, kStyleNone, kNameHeading},
            {ControlKind::SunkenLabel, kNoControlId, QStringLiteral("Link先"), 111, 6, 117, 12, kStyleNone, kLinkHeading},
        };
        for (int row = 0; row < kQuickCount; ++row)
            AddRow(t, row);
        t.Controls.push_back({ControlKind::Button, IDOK, QStringLiteral("登録"), 124, 65, 50, 14});
        t.Controls.push_back({ControlKind::Button, IDCANCEL, QStringLiteral("ｷｬﾝｾﾙ"), 178, 65, 50, 14});
        return t;
    }();
    return quick;
}
