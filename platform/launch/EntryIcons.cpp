// SPDX-License-Identifier: MIT
#include "EntryIcons.h"

#include "Cp932.h"
#include "DesktopEntry.h"
#include "DesktopEntryLink.h"
#include "LinkProgram.h"
#include "ProgramSearch.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace {

const QSize kWantedIconSize(32, 32);

// An .ico holds several images; Windows hands out the 32 x 32 one.
QIcon IconOfIcoFile(const QString& path)
{
    QImageReader reader(path, "ico");
    QImage first;
    do {
        const QImage image = reader.read();
        if (image.isNull())
            break;
        if (image.size() == kWantedIconSize)
            return QIcon(QPixmap::fromImage(image));
        if (first.isNull())
            first = image;
    } while (reader.jumpToNextImage());
    return first.isNull() ? QIcon() : QIcon(QPixmap::fromImage(first));
}

QIcon IconOfPicture(const QString& path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QIcon IconOfThemeName(const QString& name)
{
    return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}

// The Icon key of the [Desktop Entry] group: a theme name or an absolute
// path. An entry whose TryExec finds nothing is not there, so neither is its icon.
QIcon IconOfDesktopFile(const QString& path)
{
    const std::optional<DesktopEntry> entry = ReadDesktopEntry(QFile::encodeName(path).toStdString());
    if (!entry || !IsEntryAvailable(*entry, FindExecutable))
        return QIcon();
    const QString icon = QString::fromStdString(entry->Icon);
    return QFileInfo(icon).isAbsolute() ? IconOfPicture(icon) : IconOfThemeName(icon);
}

QIcon IconOfFile(const QString& path)
{
    if (IsDesktopEntryLink(QFile::encodeName(path).toStdString()))
        return IconOfDesktopFile(path);
    if (QFileInfo(path).suffix().toLower() == QLatin1String("ico"))
        return IconOfIcoFile(path);
    if (!QImageReader::imageFormat(path).isEmpty())
        return IconOfPicture(path);
    return IconOfThemeName(QFileInfo(path).fileName());
}

}  // namespace

QIcon ExtractIconA(const char* cp932Path)
{
    const QByteArray localPath = Cp932::ToLocal(cp932Path);
    const QString path = QFile::decodeName(localPath);
    if (path.trimmed().isEmpty())
        return QIcon();
    if (QFileInfo(path).isFile())
        return IconOfFile(path);
    // A command line: the icon of the program it starts, or of the name it gives.
    const std::optional<LinkProgram> program = FindLinkProgram(localPath.toStdString());
    if (!program)
        return QIcon();
    if (!program->File.empty())
        return IconOfFile(QFile::decodeName(QByteArray::fromStdString(program->File)));
    return IconOfThemeName(QFileInfo(QFile::decodeName(QByteArray::fromStdString(program->Name))).fileName());
}
