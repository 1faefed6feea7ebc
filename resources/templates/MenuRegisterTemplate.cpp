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
    t.Controls.push_back({ControlKind::SunkenLabel, IDC_ROW_LABEL_FIRST + row, QString::number(row + 1), 5, y, 40, kRowHeight});
    t.Controls.push_back({ControlKind::Edit, MenuNameId(row), QString(), 47, y, 65, kRowHeight, kTabStop});
    t.Controls.push_back({ControlKind::Edit, MenuLinkId(row), QString(), 114, y, 96, kRowHeight, kTabStop});
    t.Controls.push_back({ControlKind::Button, MenuLinkBrowseId(row), QStringLiteral("参照"), 211, y, 20, kRowHeight});
    t.Controls.push_back({ControlKind::Edit, MenuIconFileId(row), QString(), 233, y, 96, kRowHeight, kTabStop});
    t.Controls.push_back({ControlKind::Button, MenuIconBrowseId(row), QStringLiteral("参照"), 331, y, 20, kRowHeight});
}
}  // namespace

// One page of fifteen entries with the page's name; the row fields are the
// tab stops in row order, the page-name field is not one.
const DialogTemplate& MenuRegisterTemplate()
{
    static const DialogTemplate menu = [] {
        DialogTemplate t{kMenuRegisterTemplateId, QStringLiteral("メニュー登録"), 355, 253, DialogFontFace(), kDialogFontPoints,
                         true, false, {}};
        t.Controls = {
            {ControlKind::SunkenLabel, kNoControlId, QStringLiteral("メニュー番号"), 5, 6, 40, 12},
            {ControlKind::SunkenLabel, kNoControlId, QStringLiteral("名称"), 47, 6, 65, 12, kStyleNone, kNameHeading},
            {ControlKind::SunkenLabel, kNoControlId, QStringLiteral("Link先"), 114, 6, 117, 12, kStyleNone, kLinkHeading},
            {ControlKind::SunkenLabel, kNoControlId, QStringLiteral("アイコンファイル"), 233, 6, 118, 12, kStyleNone, kIconHeading},
        };
        for (int row = 0; row < kEntriesPerPage; ++row)
            AddRow(t, row);
        t.Controls.push_back({ControlKind::Button, IDC_MENU_BACK, QStringLiteral("<<Back"), 4, 234, 50, 14});
        t.Controls.push_back({ControlKind::Edit, IDC_MENU_PAGE_NAME, QString(), 56, 234, 58, 14, kStyleNone, QStringLiteral("ページ名")});
        t.Controls.push_back({ControlKind::Button, IDC_MENU_NEXT, QStringLiteral("Next>>"), 116, 234, 50, 14});
        t.Controls.push_back({ControlKind::Button, IDOK, QStringLiteral("登録"), 244, 234, 50, 14});
        t.Controls.push_back({ControlKind::Button, IDCANCEL, QStringLiteral("ｷｬﾝｾﾙ"), 298, 234, 50, 14});
        return t;
    }();
    return menu;
}
