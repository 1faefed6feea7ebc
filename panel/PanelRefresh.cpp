#include "PanelWindow.h"

#include "Cp932.h"
#include "DrawingSurface.h"
#include "PanelConversions.h"

// Loads the background named by `path` (used unchanged: a bare name is
// looked up in the working directory of the moment) and draws it at once.
// The old image is released first, so a failed load leaves none.
int PanelWindow::RefreshBackground(const char* path)
{
    DrawingSurface surface(Surface());
    Background.Release();
    if (Background.Load(Cp932::ToLocal(path).constData()) == 1) {
        Background.DrawPart(surface, ToDibRect(kBackgroundRect), ToDibRect(kBackgroundRect));
    }
    return 0;
}
