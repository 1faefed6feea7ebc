// SPDX-License-Identifier: MIT
#include "ControlIds.h"
#include "Templates.h"

namespace {
constexpr unsigned kColorField = kTabStop | kAlignRight | kNoAutoScroll;
}  // namespace

// Background bitmap, font, font colour and background colour. Tab order is
// template order, so the read-only font face field comes after the six
// colour fields although it is drawn above them.
const DialogTemplate& PropertyTemplate()
{
    static const DialogTemplate property{
        kPropertyTemplateId, QStringLiteral("プロパティ"), 173, 95, DialogFontFace(), kDialogFontPoints, true, false,
        {
            {ControlKind::Text, kNoControlId, QStringLiteral("背景ﾋﾞｯﾄﾏｯﾌﾟ"), 8, 9, 41, 8},
            {ControlKind::Edit, IDC_PROP_BMPFILE, QString(), 51, 7, 93, 12, kTabStop},
            {ControlKind::Button, IDC_PROP_BMP_BROWSE, QStringLiteral("参照"), 147, 6, 18, 13},
            {ControlKind::Text, kNoControlId, QStringLiteral("ﾌｫﾝﾄ"), 8, 25, 41, 8},
            {ControlKind::Text, kNoControlId, QStringLiteral("ﾌｫﾝﾄｶﾗｰ"), 8, 40, 41, 8},
            {ControlKind::Text, kNoControlId, QStringLiteral("R："), 51, 40, 8, 8},
            {ControlKind::Edit, IDC_PROP_FONT_R, QString(), 60, 38, 20, 12, kColorField},
            {ControlKind::Text, kNoControlId, QStringLiteral("G："), 83, 40, 8, 8},
            {ControlKind::Edit, IDC_PROP_FONT_G, QString(), 92, 38, 20, 12, kColorField},
            {ControlKind::Text, kNoControlId, QStringLiteral("B："), 115, 40, 8, 8},
            {ControlKind::Edit, IDC_PROP_FONT_B, QString(), 124, 38, 20, 12, kColorField},
            {ControlKind::Button, IDC_PROP_FONTCOLOR_BROWSE, QStringLiteral("参照"), 147, 37, 18, 13},
            {ControlKind::Text, kNoControlId, QStringLiteral("背景色"), 8, 55, 41, 8},
            {ControlKind::Text, kNoControlId, QStringLiteral("R："), 51, 55, 8, 8},
            {ControlKind::Edit, IDC_PROP_BK_R, QString(), 60, 53, 20, 12, kColorField},
            {ControlKind::Text, kNoControlId, QStringLiteral("G："), 83, 55, 8, 8},
            {ControlKind::Edit, IDC_PROP_BK_G, QString(), 92, 53, 20, 12, kColorField},
            {ControlKind::Text, kNoControlId, QStringLiteral("B："), 115, 55, 8, 8},
            {ControlKind::Edit, IDC_PROP_BK_B, QString(), 124, 53, 20, 12, kColorField},
            {ControlKind::Button, IDC_PROP_BKCOLOR_BROWSE, QStringLiteral("参照"), 147, 53, 18, 13},
            {ControlKind::Edit, IDC_PROP_FONT_FACE, QString(), 51, 23, 93, 12, kTabStop | kReadOnly},
            {ControlKind::Button, IDC_PROP_FONT_BROWSE, QStringLiteral("参照"), 147, 22, 18, 13},
            {ControlKind::Button, IDOK, QStringLiteral("OK"), 62, 75, 50, 14},
            {ControlKind::Button, IDCANCEL, QStringLiteral("ｷｬﾝｾﾙ"), 117, 75, 50, 14},
        }};
    return property;
}
