// SPDX-License-Identifier: MIT
#include "ControlIds.h"
#include "IconControl.h"
#include "Templates.h"

// The panel: no caption, no system menu, fifteen icon controls whose places
// the panel sets when it initialises.
const DialogTemplate& PanelTemplate()
{
    static const DialogTemplate panel = [] {
        DialogTemplate t{kPanelTemplateId, QString(), 187, 320, DialogFontFace(), kDialogFontPoints, false, false, {}};
        for (int id = IDC_ICON_FIRST; id <= IDC_ICON_LAST; ++id)
            t.Controls.push_back({ControlKind::IconControl, id, QString(), 0, 0, kIconControlSize, kIconControlSize});
        return t;
    }();
    return panel;
}
