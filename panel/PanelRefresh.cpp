#include "PanelWindow.h"

#include "Cp932.h"
#include "DrawingSurface.h"
#include "PanelConversions.h"

#include <cstring>

namespace {

// A picture named without a folder (the default "Default.bmp") belongs to
// the program's folder, whatever folder the last launch entered.
QByteArray PicturePath(const char* cp932Path, const std::string& programFolder)
{
    const QByteArray path = Cp932::ToLocal(cp932Path);
    if (path.isEmpty() || path.startsWith('/'))
        return path;
    return QByteArray::fromStdString(programFolder) + path;
}

}  // namespace

// Loads the background named by `path` and draws it at once. The old image
// is released first, so a failed load leaves none.
int PanelWindow::RefreshBackground(const char* path)
{
    DrawingSurface surface(Surface());
    Background.Release();
    if (Background.Load(PicturePath(path, Env.Folders.ProgramFolder).constData()) == 1) {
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
