// SPDX-License-Identifier: MIT
#include "ProgramIcons.h"

#include "DeferredIcon.h"
#include "ProgramResources.h"

#include <QFile>
#include <QStringList>
#include <QtGlobal>

namespace {

// The window manager shows the application icon at small sizes: pictures
// rendered from its SVG by the build, as 32-bit bitmaps with alpha so that
// Qt's own BMP reader reads them (a PNG would bring in libpng).
QStringList PathsOf(ResourceIcon which)
{
    switch (which) {
    case ResourceIcon::App: return {QStringLiteral(":/icons/app-32.bmp"), QStringLiteral(":/icons/app-64.bmp")};
    case ResourceIcon::NewMenu: return {QStringLiteral(":/icons/newmenu.svg")};
    case ResourceIcon::Help: return {QStringLiteral(":/icons/help.svg")};
    case ResourceIcon::Shutdown: return {QStringLiteral(":/icons/shutdown.svg")};
    case ResourceIcon::Version: return {QStringLiteral(":/icons/version.svg")};
    case ResourceIcon::Quick: return {QStringLiteral(":/icons/quick.svg")};
    case ResourceIcon::Property: return {QStringLiteral(":/icons/property.svg")};
    }
    return {};
}

bool AllPresent(const QStringList& paths)
{
    bool present = !paths.isEmpty();
    for (const QString& path : paths) {
        if (!QFile::exists(path)) {
            qWarning("program icon %s is not among the compiled resources", qUtf8Printable(path));
            present = false;
        }
    }
    return present;
}

}  // namespace

QIcon LoadResourceIcon(ResourceIcon which)
{
    InitProgramResources();
    const QStringList paths = PathsOf(which);
    const bool present = AllPresent(paths);
    Q_ASSERT_X(present, "LoadResourceIcon", "a program icon is missing from resources.qrc");
    if (!present)
        return QIcon();
    return which == ResourceIcon::App ? IconOfBitmapsLater(paths) : IconOfFileLater(paths.front());
}
