#include "SelectAllOnFocus.h"

#include "Dialog.h"

void SelectAllOnFocus(Dialog& dialog, int id)
{
    dialog.SelectItemText(id);
}
