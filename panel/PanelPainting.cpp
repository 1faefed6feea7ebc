// SPDX-License-Identifier: MIT
#include "PanelWindow.h"

#include "Cp932.h"
#include "DrawingSurface.h"
#include "PanelConversions.h"
#include "ProgramName.h"
#include "SystemColors.h"

namespace {

const QString kCloseMarkText = QStringLiteral("×");
const QString kFoldButtonText = QStringLiteral(" ");
const QString kQuickButtonTexts[kQuickCount] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};

// Windows' Arc corners: from bottom-left to top-right is the lower-right
// half, from top-right to bottom-left the upper-left half.
enum class Half { LowerRight, UpperLeft };

void DrawHalf(DrawingSurface& surface, const Rect& box, Half half, SysColor color)
{
    const QPoint bottomLeft(box.Left, box.Bottom);
    const QPoint topRight(box.Right, box.Top);
    if (half == Half::LowerRight)
        surface.Arc(ToQRect(box), bottomLeft, topRight, GetSysColor(color));
    else
        surface.Arc(ToQRect(box), topRight, bottomLeft, GetSysColor(color));
}

Rect Inset(const Rect& r)
{
    return Rect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
}

Rect Shifted(const Rect& r)
{
    return Rect{r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1};
}

}  // namespace

// Every paint draws the whole face into the retained image, which is then
// shown at once: drawing only the body over the last image while the width
// animates (PaintEnabled 0) would draw its texts over themselves and leave
// the strip of every earlier width behind. Where the picture does not reach,
// or there is none, the face colour shows, as the platform's background erase.
void PanelWindow::OnPaint()
{
    {
        DrawingSurface surface(Surface());
        FillUncovered(surface, QRect(QPoint(0, 0), Surface().LogicalSize()));
        Background.Draw(surface);
    }
    DrawRoundButton(kCloseMark, kCloseMarkText, kPressed);
    DrawStrip();
    if (Folded != 1)
        DrawBody();
}

void PanelWindow::FillUncovered(DrawingSurface& surface, const QRect& area)
{
    const QRect picture = Background.IsLoaded() ? QRect(0, 0, Background.Width(), Background.Height()) : QRect();
    for (const QRect& part : QRegion(area).subtracted(QRegion(picture)))
        surface.FillRect(part, GetSysColor(SysColor::BtnFace));
}

void PanelWindow::PaintDirectly()
{
    OnPaint();
    Invalidate();
}

void PanelWindow::DrawStrip()
{
    {
        DrawingSurface surface(Surface());
        surface.FillRect(ToQRect(kDragBand(PanelWidth)), CaptionBrush);
    }
    DrawRaisedLabel(kFoldButtonText, kFoldButtonRect(PanelWidth), kFramed);
    for (int quick = 0; quick < kQuickCount; ++quick)
        DrawRaisedLabel(kQuickButtonTexts[quick], kQuickButtonRect(PanelWidth, quick), kFramed);
}

void PanelWindow::DrawBody()
{
    {
        DrawingSurface surface(Surface());
        surface.Polyline({QPoint(kDarkSeparatorX, 0), QPoint(kDarkSeparatorX, kPanelHeight)},
                         GetSysColor(SysColor::DarkShadow3D));
        surface.Polyline({QPoint(kGreySeparatorX, 0), QPoint(kGreySeparatorX, kPanelHeight)},
                         GetSysColor(SysColor::GrayText));
    }
    DrawSunkenLabel(kProgramTitle, kTitleRect, kUnframed, &TitleFont.Get());
    DrawSunkenLabel(kCopyrightLine, kCreditRect, kUnframed, &TitleFont.Get());
    if (CurrentPage >= 0 && CurrentPage < kPageCount)
        DrawSunkenLabel(Cp932::ToQString(Data.Pages[CurrentPage].Name), kPageNameRect, kUnframed);
    for (int k = 0; k < kPageCount; ++k)
        DrawSunkenLabel(Cp932::ToQString(Data.Pages[k].Name), kTabRect(k), kFramed);
    DrawClock(Env.Time.LocalNow());
}

void PanelWindow::DrawLabel(const QString& text, const Rect& rect, const QFont* font)
{
    DrawingSurface surface(Surface());
    surface.DrawText(text, ToQRect(rect), font ? *font : PanelFont.Get(), ToQColor(Data.Display.FontColor));
}

void PanelWindow::DrawSunkenLabel(const QString& text, const Rect& rect, int framed, const QFont* font)
{
    DrawLabel(text, rect, font);
    if (framed == kFramed)
        DrawSunkenFrame(rect);
}

void PanelWindow::DrawRaisedLabel(const QString& text, const Rect& rect, int framed, const QFont* font)
{
    DrawLabel(text, rect, font);
    if (framed == kFramed)
        DrawRaisedFrame(rect);
}

void PanelWindow::DrawSunkenFrame(const Rect& r)
{
    DrawingSurface surface(Surface());
    surface.Polyline({QPoint(r.Right - 3, r.Top + 1), QPoint(r.Left + 1, r.Top + 1), QPoint(r.Left + 1, r.Bottom - 2)},
                     GetSysColor(SysColor::DarkShadow3D));
    surface.Polyline({QPoint(r.Left, r.Bottom - 1), QPoint(r.Right - 1, r.Bottom - 1), QPoint(r.Right - 1, r.Top)},
                     GetSysColor(SysColor::BtnHighlight));
    surface.Polyline({QPoint(r.Right - 1, r.Top), QPoint(r.Left, r.Top), QPoint(r.Left, r.Bottom - 1)},
                     GetSysColor(SysColor::GrayText));
}

void PanelWindow::DrawRaisedFrame(const Rect& r)
{
    DrawingSurface surface(Surface());
    surface.Polyline({QPoint(r.Left, r.Bottom - 1), QPoint(r.Right - 1, r.Bottom - 1), QPoint(r.Right - 1, r.Top)},
                     GetSysColor(SysColor::DarkShadow3D));
    surface.Polyline({QPoint(r.Right - 1, r.Top), QPoint(r.Left, r.Top), QPoint(r.Left, r.Bottom - 1)},
                     GetSysColor(SysColor::BtnHighlight));
    surface.Polyline({QPoint(r.Left + 1, r.Bottom), QPoint(r.Right - 2, r.Bottom), QPoint(r.Right - 2, r.Top + 1)},
                     GetSysColor(SysColor::GrayText));
}

void PanelWindow::DrawRoundButton(const Rect& rect, const QString& text, int pressed)
{
    DrawingSurface surface(Surface());
    const Rect textRect = pressed == kPressed ? Shifted(rect) : rect;
    surface.DrawText(text, ToQRect(textRect), TitleFont.Get(), ToQColor(Data.Display.FontColor));

    const Rect& outer = rect;
    const Rect inner = Inset(rect);
    if (pressed == kPressed) {
        DrawHalf(surface, inner, Half::UpperLeft, SysColor::DarkShadow3D);
        DrawHalf(surface, outer, Half::LowerRight, SysColor::BtnHighlight);
        DrawHalf(surface, outer, Half::UpperLeft, SysColor::BtnShadow);
    } else {
        DrawHalf(surface, outer, Half::LowerRight, SysColor::DarkShadow3D);
        DrawHalf(surface, outer, Half::UpperLeft, SysColor::BtnHighlight);
        DrawHalf(surface, inner, Half::LowerRight, SysColor::BtnShadow);
    }
}
