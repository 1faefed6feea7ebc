// SPDX-License-Identifier: MIT
#pragma once

#include "Dialog.h"
#include "LauncherData.h"

#include <string>

class CommonDialogs;
struct FontChoice;

// "プロパティ": background bitmap, font, font colour and background colour,
// edited in the dialog's own copy of the display settings. The font and the
// background-colour button change Display at once; OK takes the rest from
// the fields.
class PropertyDialog : public Dialog {
    Q_OBJECT
public:
    // `programFolder`, ending in "/", is where a picture named without a folder is read from.
    PropertyDialog(CommonDialogs& dialogs, std::string programFolder, QWidget* parent = nullptr);

    DisplaySettings Display{};

protected:
    void OnShowWindow() override;
    void OnCommand(int id) override;
    void OnOK() override;
    bool PreTranslateKey(const QKeyEvent& event) override;

private:
    void BrowseForBitmap();
    void ChooseFont();
    FontChoice CurrentFont() const;
    void ChooseFontColor();
    void ChooseBackgroundColor();
    void ShowColor(int redField, ColorRef color);
    void TakeColor(int redField, ColorRef& color) const;

    CommonDialogs& Dialogs;
    const std::string ProgramFolder;
};
