// SPDX-License-Identifier: MIT
#include "PropertyDialog.h"

#include "ColorText.h"
#include "ControlIds.h"
#include "EditingKeyFilter.h"
#include "Templates.h"

#include <cstdio>
#include <utility>

namespace {
// The three fields of a colour follow one another: red, green, blue.
constexpr int kGreenOffset = 1;
constexpr int kBlueOffset = 2;

bool IsColorByte(int value) { return value >= 0 && value <= 255; }
}  // namespace

PropertyDialog::PropertyDialog(CommonDialogs& dialogs, std::string programFolder, QWidget* parent)
    : Dialog(PropertyTemplate(), parent), Dialogs(dialogs), ProgramFolder(std::move(programFolder))
{
}

void PropertyDialog::OnShowWindow()
{
    SetItemTextA(IDC_PROP_BMPFILE, Display.BmpFile);
    SetItemTextA(IDC_PROP_FONT_FACE, Display.Font);
    ShowColor(IDC_PROP_FONT_R, Display.FontColor);
    ShowColor(IDC_PROP_BK_R, Display.TextBkColor);
}

void PropertyDialog::OnCommand(int id)
{
    switch (id) {
    case IDC_PROP_BMP_BROWSE: BrowseForBitmap(); break;
    case IDC_PROP_FONT_BROWSE: ChooseFont(); break;
    case IDC_PROP_FONTCOLOR_BROWSE: ChooseFontColor(); break;
    case IDC_PROP_BKCOLOR_BROWSE: ChooseBackgroundColor(); break;
    default: Dialog::OnCommand(id); break;
    }
}

// An emptied path field keeps the background setting; each colour is taken
// only when all three of its numbers are bytes, each colour on its own.
void PropertyDialog::OnOK()
{
    // GetItemTextA writes straight into Display, so the test for empty text has to come first;
    // otherwise the previous path would be overwritten.
    if (!ItemText(IDC_PROP_BMPFILE).isEmpty())
        GetItemTextA(IDC_PROP_BMPFILE, Display.BmpFile, kBmpFileSize);
    TakeColor(IDC_PROP_FONT_R, Display.FontColor);
    TakeColor(IDC_PROP_BK_R, Display.TextBkColor);
    // The base class handles OK last, when Display already holds the values taken from the fields.
    Dialog::OnOK();
}

bool PropertyDialog::PreTranslateKey(const QKeyEvent& event)
{
    return IsDroppedEditingKey(event);
}

// Needs the green and blue fields to have the two ids right after redField; TakeColor reads them
// back in the same order.
void PropertyDialog::ShowColor(int redField, ColorRef color)
{
    SetItemText(redField, QString::number(RedOf(color)));
    SetItemText(redField + kGreenOffset, QString::number(GreenOf(color)));
    SetItemText(redField + kBlueOffset, QString::number(BlueOf(color)));
}

void PropertyDialog::TakeColor(int redField, ColorRef& color) const
{
    const int red = GetItemInt(redField);
    const int green = GetItemInt(redField + kGreenOffset);
    const int blue = GetItemInt(redField + kBlueOffset);
    // One number out of range rejects the whole colour: 255, 300, 0 leaves the old value rather
    // than a mix of old and new parts.
    if (!IsColorByte(red) || !IsColorByte(green) || !IsColorByte(blue))
        return;
    char text[kColorTextSize];
    // The numbers pass through the text form that ParseColor reads: 255, 128 and 0 become
    // "255,128,0". With each at most 255, the text needs no more than 11 characters and the
    // terminator.
    std::snprintf(text, sizeof text, "%d,%d,%d", red, green, blue);
    color = ParseColor(text);
}
