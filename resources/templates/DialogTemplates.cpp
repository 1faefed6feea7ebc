// SPDX-License-Identifier: MIT
#include "DialogTemplate.h"

#include "Cp932.h"
#include "FontFaces.h"
#include "Templates.h"

#include <QtGlobal>

QString DialogFontFace()
{
    return Cp932::ToQString(FontFaces::kPGothic);
}

const DialogTemplate& FindDialogTemplate(int id)
{
    switch (id) {
    case kPanelTemplateId: return PanelTemplate();
    case kVersionTemplateId: return VersionTemplate();
    case kMenuRegisterTemplateId: return MenuRegisterTemplate();
    case kPropertyTemplateId: return PropertyTemplate();
    case kQuickRegisterTemplateId: return QuickRegisterTemplate();
    case kShutdownTemplateId: return ShutdownTemplate();
    }
    qWarning("no dialog template %d among the program's resources", id);
    Q_ASSERT_X(false, "FindDialogTemplate", "unknown template id");
    static const DialogTemplate none{0, QString(), 0, 0, QString(), 9, false, false, {}};
    return none;
}
