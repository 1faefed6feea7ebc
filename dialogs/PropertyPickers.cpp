// SPDX-License-Identifier: MIT
#include "PropertyDialog.h"

#include "ControlIds.h"
#include "Cp932.h"
#include "FontFactory.h"
#include "LocalPath.h"
#include "PickedPath.h"
#include "ProgramName.h"
#include "Services.h"

#include <QFile>

namespace {
constexpr int kTenthsPerPoint = 10;
constexpr int kLargestPointSize = 1000;  // beyond it a hand-edited size is not shown

// A confirmation without a choice gives the current font back: nothing changes.
bool SameFont(const FontChoice& a, const FontChoice& b)
{
    return a.Face == b.Face && a.PointSizeTenths == b.PointSizeTenths && a.Weight == b.Weight && a.Italic == b.Italic;
}

}  // namespace

// The font dialog opens at the stored font, in the terms it gives back.
FontChoice PropertyDialog::CurrentFont() const
{
    const bool sizeInRange = Display.FontSize > 0 && Display.FontSize <= kLargestPointSize;
    return FontChoice{Cp932::ToQString(Display.Font), sizeInRange ? Display.FontSize * kTenthsPerPoint : 0,
                      (Display.FontStyle & kFontStyleBold) ? kWeightBold : kWeightNormal,
                      (Display.FontStyle & kFontStyleItalic) != 0};
}

// The picker starts where the panel reads the field's picture from.
void PropertyDialog::BrowseForBitmap()
{
    const QString shown = QFile::decodeName(PicturePath(QFile::encodeName(ItemText(IDC_PROP_BMPFILE)), ProgramFolder));
    if (const std::optional<QByteArray> path = PickFile(Dialogs, this, BitmapFiles(), shown))
        SetItemTextA(IDC_PROP_BMPFILE, path->constData());
}

void PropertyDialog::ChooseFont()
{
    const FontChoice current = CurrentFont();
    const std::optional<FontChoice> choice = Dialogs.ChooseFont(this, current);
    if (!choice || choice->Face.isEmpty() || SameFont(*choice, current))
        return;
    if (!Cp932::CanHold(choice->Face)) {
        Dialogs.ReportError(this, kProgramName,
                            QStringLiteral("このフォント名には保存できない文字が含まれています。\n") + choice->Face);
        return;
    }
    Display.FontStyle = 0;
    if (choice->PointSizeTenths != current.PointSizeTenths)
        Display.FontSize = choice->PointSizeTenths / kTenthsPerPoint;
    if (choice->Weight == kWeightBold)  // only FW_BOLD itself counts as bold
        Display.FontStyle = kFontStyleBold;
    if (choice->Italic)
        Display.FontStyle |= kFontStyleItalic;
    Cp932::CopyToBuffer(choice->Face, Display.Font, kFontNameSize);
    SetItemText(IDC_PROP_FONT_FACE, choice->Face);
}

// The dialog opens on the stored colour, not on the numbers in the fields,
// and fills only the fields: OK takes the font colour from them.
void PropertyDialog::ChooseFontColor()
{
    if (const std::optional<ColorRef> color = Dialogs.ChooseColor(this, Display.FontColor))
        ShowColor(IDC_PROP_FONT_R, *color);
}

// Unlike the font colour, the picked background colour is stored at once, so
// it survives fields made invalid before OK.
void PropertyDialog::ChooseBackgroundColor()
{
    if (const std::optional<ColorRef> color = Dialogs.ChooseColor(this, Display.TextBkColor)) {
        Display.TextBkColor = *color;
        ShowColor(IDC_PROP_BK_R, *color);
    }
}
