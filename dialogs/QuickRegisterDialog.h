// SPDX-License-Identifier: MIT
#pragma once

#include "Dialog.h"
#include "LauncherData.h"

class CommonDialogs;

// "Quickﾒﾆｭｰ登録": the three Quick entries, edited in the dialog's own copy.
class QuickRegisterDialog : public Dialog {
    Q_OBJECT
public:
    explicit QuickRegisterDialog(CommonDialogs& dialogs, QWidget* parent = nullptr);

    QuickEntry QuickEntries[kQuickCount]{};

protected:
    void OnShowWindow() override;
    void OnCommand(int id) override;
    void OnEditFocus(int id) override;
    void OnOK() override;
    bool PreTranslateKey(const QKeyEvent& event) override;

private:
    void BrowseForProgram(int buttonId);

    CommonDialogs& Dialogs;
};
