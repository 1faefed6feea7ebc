#include "SelectAllOnFocus.h"

#include "Dialog.h"

#include <QLineEdit>

void SelectAllOnFocus(Dialog& dialog, int id)
{
    // Selecting all leaves the cursor at the end, which scrolls it into view.
    if (auto* edit = qobject_cast<QLineEdit*>(dialog.Item(id)))
        edit->selectAll();
}
