#include "PanelWindow.h"

#include "Cp932.h"
#include "DrawingSurface.h"
#include "PanelConversions.h"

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
