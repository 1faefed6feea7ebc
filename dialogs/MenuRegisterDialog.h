// SPDX-License-Identifier: MIT
#pragma once

#include "Dialog.h"
#include "LauncherData.h"

#include <cstdint>

class CommonDialogs;

// "メニュー登録": the names and entries of the five entry pages, one page on
// screen at a time, edited in the dialog's own copy of the pages.
class MenuRegisterDialog : public Dialog {
    Q_OBJECT
public:
    explicit MenuRegisterDialog(CommonDialogs& dialogs, QWidget* parent = nullptr);

    // Page 5, the Setting page, is carried through and never shown.
    MenuPage Pages[kPageCount]{};
    std::int16_t ShownPage = 0;

    void FillPage(int page);
    void CollectPage(int page);

protected:
    void OnShowWindow() override;
    void OnCommand(int id) override;
    void OnEditFocus(int id) override;
    void OnOK() override;
    bool PreTranslateKey(const QKeyEvent& event) override;

private:
    void ShowNextPage();
    void ShowPreviousPage();
    void BrowseForFile(int buttonId);

    CommonDialogs& Dialogs;
};
