// SPDX-License-Identifier: MIT
#include "QuickRegisterDialog.h"

#include "ControlIds.h"
#include "EditingKeyFilter.h"
#include "PickedPath.h"
#include "RowDrops.h"
#include "Templates.h"

QuickRegisterDialog::QuickRegisterDialog(CommonDialogs& dialogs, QWidget* parent)
    : Dialog(QuickRegisterTemplate(), parent), Dialogs(dialogs)
{
    for (int row = 0; row < kQuickCount; ++row)
        AcceptRowDrops(*this, Dialogs, {QuickNameId(row), QuickLinkId(row), QuickBrowseId(row)});
}

// An unregistered row opens empty even when its record still holds texts.
void QuickRegisterDialog::OnShowWindow()
{
    for (int row = 0; row < kQuickCount; ++row) {
        if (!IsRegistered(QuickEntries[row].Flag))
            continue;
        SetItemTextA(QuickNameId(row), QuickEntries[row].Name);
        SetItemTextA(QuickLinkId(row), QuickEntries[row].Link);
    }
}

void QuickRegisterDialog::OnCommand(int id)
{
    if (id >= QuickBrowseId(0) && id <= QuickBrowseId(kQuickCount - 1))
        BrowseForProgram(id);
    else
        Dialog::OnCommand(id);
}

void QuickRegisterDialog::OnEditFocus(int id)
{
    if (id >= QuickNameId(0) && id <= QuickLinkId(kQuickCount - 1))
        SelectItemText(id);
}

// A row with both texts is registered with them; any other row only loses
// its registration and keeps the texts it held.
void QuickRegisterDialog::OnOK()
{
    for (int row = 0; row < kQuickCount; ++row) {
        QuickEntry& entry = QuickEntries[row];
        entry.Flag = 0;
        if (ItemText(QuickNameId(row)).isEmpty() || ItemText(QuickLinkId(row)).isEmpty())
            continue;
        entry.Flag = 1;
        GetItemTextA(QuickNameId(row), entry.Name, kEntryNameSize);
        GetItemTextA(QuickLinkId(row), entry.Link, kLinkSize);
    }
    Dialog::OnOK();
}

bool QuickRegisterDialog::PreTranslateKey(const QKeyEvent& event)
{
    return IsDroppedEditingKey(event);
}

// Button 1097 + i fills the link field of row i, 2 * id - 1141, and an
// installed application's entry its empty name.
void QuickRegisterDialog::BrowseForProgram(int buttonId)
{
    const int row = buttonId - QuickBrowseId(0);
    if (const std::optional<QByteArray> path = PickFile(Dialogs, this, ProgramFiles(), ItemText(QuickLinkId(row)))) {
        SetItemTextA(QuickLinkId(row), path->constData());
        NameRowAfterPick(*this, QuickNameId(row), *path);
    }
}
