// SPDX-License-Identifier: MIT
#include "MenuRegisterDialog.h"

#include "ControlIds.h"
#include "Cp932.h"
#include "EditingKeyFilter.h"
#include "RowDrops.h"
#include "Templates.h"

namespace {
// The settings file joins the page names with commas, so a comma typed into
// a page name becomes the full-width one before the name is stored.
const QChar kComma = QLatin1Char(',');
const QChar kFullWidthComma = QChar(0xFF0C);
}  // namespace

MenuRegisterDialog::MenuRegisterDialog(CommonDialogs& dialogs, QWidget* parent)
    : Dialog(MenuRegisterTemplate(), parent), Dialogs(dialogs)
{
    for (int row = 0; row < kEntriesPerPage; ++row)
        AcceptRowDrops(*this, Dialogs,
                       {MenuNameId(row), MenuLinkId(row), MenuLinkBrowseId(row), MenuIconFileId(row), MenuIconBrowseId(row)});
}

// Overwrites the fields of the dialog, so text that CollectPage has not yet taken is lost.
void MenuRegisterDialog::FillPage(int page)
{
    const MenuPage& shown = Pages[page];
    SetItemTextA(IDC_MENU_PAGE_NAME, shown.Name);
    for (int row = 0; row < kEntriesPerPage; ++row) {
        const MenuEntry& entry = shown.Entries[row];
        SetItemTextA(MenuNameId(row), entry.Name);
        SetItemTextA(MenuLinkId(row), entry.Link);
        SetItemTextA(MenuIconFileId(row), entry.IconFile);
    }
}

// Reads the fields back into Pages[page]. The page has to be the one on screen, so paging calls
// this before it changes ShownPage; in the reverse order one page's text would overwrite its
// neighbour's.
void MenuRegisterDialog::CollectPage(int page)
{
    MenuPage& collected = Pages[page];
    QString name = ItemText(IDC_MENU_PAGE_NAME);
    name.replace(kComma, kFullWidthComma);
    Cp932::CopyToBuffer(name, collected.Name, kPageNameSize);
    for (int row = 0; row < kEntriesPerPage; ++row) {
        MenuEntry& entry = collected.Entries[row];
        GetItemTextA(MenuNameId(row), entry.Name, kEntryNameSize);
        GetItemTextA(MenuLinkId(row), entry.Link, kLinkSize);
        GetItemTextA(MenuIconFileId(row), entry.IconFile, kIconFileSize);
        // An entry is flagged only when it has both a name and a link: a name alone gives 0, and
        // so does a link alone.
        entry.Flag = (entry.Name[0] != '\0' && entry.Link[0] != '\0') ? 1 : 0;
    }
}

void MenuRegisterDialog::OnShowWindow()
{
    FillPage(ShownPage);
    // ShowPreviousPage decrements ShownPage without a check, so from the initial page 0 this
    // disabled button is what prevents -1.
    EnableItem(IDC_MENU_BACK, false);
}

void MenuRegisterDialog::OnCommand(int id)
{
    if (id == IDC_MENU_NEXT)
        ShowNextPage();
    else if (id == IDC_MENU_BACK)
        ShowPreviousPage();
    else if (id >= IDC_MENU_BROWSE_FIRST && id <= IDC_MENU_BROWSE_LAST)
        BrowseForFile(id);
    else
        Dialog::OnCommand(id);
}

void MenuRegisterDialog::OnEditFocus(int id)
{
    if (id >= IDC_MENU_NAME_FIRST && id <= IDC_MENU_EDIT_LAST)
        SelectItemText(id);
}

void MenuRegisterDialog::OnOK()
{
    // Edits of the visible page exist only in its fields until a page change or this call, so
    // without it OK would lose them.
    CollectPage(ShownPage);
    Dialog::OnOK();
}

bool MenuRegisterDialog::PreTranslateKey(const QKeyEvent& event)
{
    return IsDroppedEditingKey(event);
}
