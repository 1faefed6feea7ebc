#include "PropertyDialog.h"

#include "ControlIds.h"
#include "Cp932.h"
#include "PickedPath.h"
#include "Services.h"

#include <QCoreApplication>

namespace {
constexpr int kBoldWeight = 700;  // only FW_BOLD itself counts as bold
constexpr int kTenthsPerPoint = 10;
}  // namespace

void PropertyDialog::BrowseForBitmap()
{
    if (const std::optional<QByteArray> path = PickFile(Dialogs, this, BitmapFiles()))
        SetItemTextA(IDC_PROP_BMPFILE, path->constData());
}

void PropertyDialog::ChooseFont()
{
    const std::optional<FontChoice> choice = Dialogs.ChooseFont(this);
    if (!choice || choice->Face.isEmpty())
        return;
    if (!Cp932::CanHold(choice->Face)) {
        Dialogs.ReportError(this, QCoreApplication::applicationName(),
                            QStringLiteral("このフォント名には保存できない文字が含まれています。\n") + choice->Face);
        return;
    }
    Display.FontStyle = 0;
    Display.FontSize = choice->PointSizeTenths / kTenthsPerPoint;
    if (choice->Weight == kBoldWeight)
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
