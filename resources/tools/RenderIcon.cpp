// SPDX-License-Identifier: MIT
// Renders an SVG picture as a square image of the given size:
// render-icon <picture.svg> <size> <out.png | out.bmp>
// A PNG for the icon theme's fixed-size folders; a 32-bit BMP with alpha for
// the program's own window icon, which Qt's BMP reader reads without libpng.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr quint32 kFileHeaderSize = 14;
constexpr quint32 kInfoHeaderSize = 108;  // BITMAPV4HEADER: the masks carry the alpha
constexpr quint32 kBitFields = 3;
constexpr quint32 kPixelsPerMetre = 2835;  // 72 dots per inch
constexpr quint32 kSrgb = 0x73524742;      // 'sRGB'
constexpr int kColorSpaceRest = 36 + 12;   // endpoints and gammas, unused with sRGB

template <typename Number>
void Append(QByteArray& out, Number value)
{
    char bytes[sizeof value];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof bytes);
}

// Bottom-up rows of blue, green, red and alpha bytes, the alpha not premultiplied.
QByteArray Bmp32(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const quint32 pixelBytes = quint32(image.width()) * quint32(image.height()) * 4;
    QByteArray out;
    out.append("BM", 2);
    Append<quint32>(out, kFileHeaderSize + kInfoHeaderSize + pixelBytes);
    Append<quint32>(out, 0);  // reserved
    Append<quint32>(out, kFileHeaderSize + kInfoHeaderSize);
    Append<quint32>(out, kInfoHeaderSize);
    Append<quint32>(out, quint32(image.width()));
    Append<quint32>(out, quint32(image.height()));  // positive: bottom-up
    Append<quint16>(out, 1);                         // planes
    Append<quint16>(out, 32);                        // bits per pixel
    Append<quint32>(out, kBitFields);
    Append<quint32>(out, pixelBytes);
    Append<quint32>(out, kPixelsPerMetre);
    Append<quint32>(out, kPixelsPerMetre);
    Append<quint32>(out, 0);  // colours used: no table
    Append<quint32>(out, 0);  // important colours: all
    for (quint32 mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})  // red, green, blue, alpha
        Append<quint32>(out, mask);
    Append<quint32>(out, kSrgb);
    out.append(kColorSpaceRest, '\0');
    for (int y = image.height() - 1; y >= 0; --y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            Append<quint32>(out, row[x]);
    }
    return out;
}

bool Save(const QImage& image, const QString& path)
{
    if (!path.endsWith(QLatin1String(".bmp")))
        return image.save(path, "PNG");
    const QByteArray bytes = Bmp32(image);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: render-icon <picture.svg> <size> <out.png | out.bmp>\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QSvgRenderer picture(QString::fromLocal8Bit(argv[1]));
    const int size = std::atoi(argv[2]);
    if (!picture.isValid() || size <= 0) {
        std::fprintf(stderr, "render-icon: cannot render %s at %s pixels\n", argv[1], argv[2]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    picture.render(&painter);
    painter.end();
    return Save(image, QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
