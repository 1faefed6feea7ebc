// SPDX-License-Identifier: MIT
#include "MenuRegisterDialog.h"

#include "ControlIds.h"
#include "PickedPath.h"
#include "RowDrops.h"

namespace {
constexpr int kLastEntryPage = kEntryPageCount - 1;
}  // namespace

// The enabled states of the two buttons keep ShownPage within the entry pages.
void MenuRegisterDialog::ShowNextPage()
{
    CollectPage(ShownPage);
    ++ShownPage;
    FillPage(ShownPage);
    EnableItem(IDC_MENU_BACK, true);
    if (ShownPage >= kLastEntryPage)
        EnableItem(IDC_MENU_NEXT, false);
}

void MenuRegisterDialog::ShowPreviousPage()
{
    CollectPage(ShownPage);
    --ShownPage;
    FillPage(ShownPage);
    EnableItem(IDC_MENU_NEXT, true);
    if (ShownPage <= 0)
        EnableItem(IDC_MENU_BACK, false);
}

// Odd ids browse for a row's link, even ids for its icon file; the field is
// 1053 + 3 * (id - 1097) / 2 either way. Pages is left alone until the next
// CollectPage.
void MenuRegisterDialog::BrowseForFile(int buttonId)
{
    const int step = buttonId - IDC_MENU_BROWSE_FIRST;
    const bool forLink = step % 2 == 0;
    const int field = MenuLinkId(0) + (3 * step) / 2;
    const std::optional<QByteArray> path = PickFile(Dialogs, this, forLink ? ProgramFiles() : IconFiles(), ItemText(field));
    if (!path)
        return;
    SetItemTextA(field, path->constData());
    if (forLink)
        NameRowAfterPick(*this, field - 1, *path);
}
