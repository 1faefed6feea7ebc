#include "EntryIcons.h"

#include "Cp932.h"
#include "DesktopEntry.h"
#include "LinkProgram.h"
#include "ProgramSearch.h"

#include <QFile>
#include <QFileInfo>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <functional>
#include <utility>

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

// Makes its icon at the first use. Qt's SVG icon engine parses its file as
// soon as an icon is made, and the first one loads the SVG module; even a
// picture read asks for Qt's list of image plugins. The Setting icons are
// drawn once their page is shown and the application icon is given to the
// window once it is mapped, so none of that needs to happen before.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : Make(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("deferred"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(Make); }

private:
    const QIcon& Icon()
    {
        if (!Made) {
            Real = Make();
            Made = true;
        }
        return Real;
    }

    std::function<QIcon()> Make;
    QIcon Real;
    bool Made = false;
};

QIcon Deferred(std::function<QIcon()> make)
{
    return QIcon(new DeferredIconEngine(std::move(make)));
}

// The window manager shows the application icon at small sizes: pictures
// rendered from its SVG, kept as 32-bit bitmaps with alpha so that Qt's own
// BMP reader reads them, alone (left to guess, the reader would load every
// image plugin to ask about the data; a PNG would bring in libpng).
QIcon AppIconOfImages()
{
    QIcon icon;
    for (const char* path : {":/icons/app-32.bmp", ":/icons/app-64.bmp"}) {
        QImageReader reader(QString::fromLatin1(path), "bmp");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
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
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("ico"))
        return IconOfIcoFile(path);
    if (suffix == QLatin1String("desktop"))
        return IconOfDesktopFile(path);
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

QIcon LoadResourceIcon(ResourceIcon which)
{
    if (which == ResourceIcon::App)
        return Deferred(AppIconOfImages);
    const char* path = nullptr;
    switch (which) {
    case ResourceIcon::App: break;
    case ResourceIcon::NewMenu: path = ":/icons/newmenu.svg"; break;
    case ResourceIcon::Help: path = ":/icons/help.svg"; break;
    case ResourceIcon::Shutdown: path = ":/icons/shutdown.svg"; break;
    case ResourceIcon::Version: path = ":/icons/version.svg"; break;
    case ResourceIcon::Quick: path = ":/icons/quick.svg"; break;
    case ResourceIcon::Property: path = ":/icons/property.svg"; break;
    }
    const QString file = QString::fromLatin1(path);
    return QFile::exists(file) ? Deferred([file] { return QIcon(file); }) : QIcon();
}
