// SPDX-License-Identifier: MIT
#include "DeferredIcon.h"

#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <functional>
#include <utility>

namespace {

// Puts off making an icon by wrapping a maker function in an icon engine. The first request to
// paint, measure or test the icon for null goes through Icon(), which runs the maker and keeps the
// result for later requests. The two public functions differ only in the maker they pass to
// Deferred().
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
    // The clone takes the maker, not the icon already made, so it runs the maker again at its own
    // first use.
    QIconEngine* clone() const override { return new DeferredIconEngine(Make); }

private:
    const QIcon& Icon()
    {
        // A flag of its own, because a maker may return a null icon: testing Real instead would
        // run it again at every request.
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

}  // namespace

QIcon IconOfFileLater(const QString& path)
{
    // Captured by value, as the maker runs after this function has returned.
    return Deferred([path] { return QIcon(path); });
}

QIcon IconOfBitmapsLater(const QStringList& paths)
{
    return Deferred([paths] {
        QIcon icon;
        for (const QString& path : paths) {
            QImageReader reader(path, "bmp");
            reader.setAutoDetectImageFormat(false);
            const QImage image = reader.read();
            // An unreadable file only leaves out its size; if none can be read, the icon is null.
            if (!image.isNull())
                icon.addPixmap(QPixmap::fromImage(image));
        }
        return icon;
    });
}
