#include "DialogTemplate.h"

#include "Templates.h"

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
    static const DialogTemplate none{0, QString(), 0, 0, QString(), 9, false, false, {}};
    return none;
}
