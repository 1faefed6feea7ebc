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
