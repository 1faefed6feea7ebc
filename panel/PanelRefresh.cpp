// SPDX-License-Identifier: MIT
#include "PanelWindow.h"

#include "Cp932.h"
#include "DrawingSurface.h"
#include "LocalPath.h"
#include "PanelConversions.h"

// Loads the background named by `path` and draws it at once. The old image
// is released first, so a failed load leaves none.
int PanelWindow::RefreshBackground(const char* path)
{
    DrawingSurface surface(Surface());
    Background.Release();
    if (Background.Load(PicturePath(Cp932::ToLocal(path), Env.Folders.ProgramFolder).constData()) == 1) {
        Background.DrawPart(surface, kBackgroundRect, kBackgroundRect);
    }
    return 0;
}

// The font, the colour behind the icons and the background picture of the
// display settings, as the panel shows them.
void PanelWindow::ShowDisplaySettings()
{
    PanelFont = MakePanelFont();
    TextBkBrush = ToQColor(Data.Display.TextBkColor);
    ApplyTextBkColor();
    char path[kBmpFileSize];
    std::memcpy(path, Data.Display.BmpFile, sizeof path);
    RefreshBackground(path);
}
