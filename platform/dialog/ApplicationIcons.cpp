// SPDX-License-Identifier: MIT
#include "ApplicationIcons.h"

#include "DesktopEntry.h"
#include "DesktopEntryLink.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

QIcon ApplicationIcons::icon(const QFileInfo& info) const
{
    const std::string file = QFile::encodeName(info.absoluteFilePath()).toStdString();
    if (info.isFile() && IsDesktopEntryLink(file)) {
        if (const std::optional<DesktopEntry> entry = ReadDesktopEntry(file)) {
            const QString name = QString::fromStdString(entry->Icon);
            const QIcon icon = name.startsWith(QLatin1Char('/')) ? QIcon(name) : QIcon::fromTheme(name);
            if (!icon.isNull())
                return icon;
        }
    }
    return QFileIconProvider::icon(info);
}
