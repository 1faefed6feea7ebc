#include "DibDecoder.h"

#include <QtTest>

#include <cstring>

class TestDibDecoder : public QObject {
    Q_OBJECT
private slots:
    void decodes_data();
    void decodes();
    void refused_data();
    void refused();
};

namespace {

using Pixels = QList<std::uint32_t>;

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = kUndefinedPixel;

void PutU16(QByteArray& bytes, int at, unsigned value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void PutU32(QByteArray& bytes, int at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

struct Shape {
    int Width;
    int Height;
    int BitCount;
    std::uint32_t Compression = 0;
    int HeaderSize = 40;
    QList<std::uint32_t> Palette = {};   // 0x00RRGGBB
    QList<std::uint32_t> Masks = {};     // after a 40-byte header, or inside a longer one
    std::uint32_t ColorsUsed = 0;
};

// A .bmp file: headers, colour table (or masks) and the given pixel bits;
// bfSize is the whole file.
QByteArray Bitmap(const Shape& shape, const QByteArray& bits)
{
    QByteArray bytes(14 + shape.HeaderSize, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutU32(bytes, 14, static_cast<std::uint32_t>(shape.HeaderSize));
    if (shape.HeaderSize == 12) {
        PutU16(bytes, 18, static_cast<unsigned>(shape.Width));
        PutU16(bytes, 20, static_cast<unsigned>(shape.Height));
        PutU16(bytes, 22, 1);
        PutU16(bytes, 24, static_cast<unsigned>(shape.BitCount));
    } else {
        PutU32(bytes, 18, static_cast<std::uint32_t>(shape.Width));
        PutU32(bytes, 22, static_cast<std::uint32_t>(shape.Height));
        PutU16(bytes, 26, 1);
        PutU16(bytes, 28, static_cast<unsigned>(shape.BitCount));
        PutU32(bytes, 30, shape.Compression);
        PutU32(bytes, 46, shape.ColorsUsed);
        for (int i = 0; i < shape.Masks.size() && shape.HeaderSize >= 52; ++i)
            PutU32(bytes, 54 + 4 * i, shape.Masks[i]);
    }
    for (int i = 0; i < shape.Masks.size() && shape.HeaderSize < 52; ++i) {
        bytes += QByteArray(4, '\0');
        PutU32(bytes, bytes.size() - 4, shape.Masks[i]);
    }
    for (std::uint32_t color : shape.Palette) {
        bytes += static_cast<char>(color & 0xFF);
        bytes += static_cast<char>((color >> 8) & 0xFF);
        bytes += static_cast<char>((color >> 16) & 0xFF);
        if (shape.HeaderSize != 12)
            bytes += '\0';
    }
    PutU32(bytes, 10, static_cast<std::uint32_t>(bytes.size()));
    bytes += bits;
    PutU32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

const QList<std::uint32_t> kFourColors = {kRed, kGreen, kBlue, kWhite};

}  // namespace

// Every row: the file, then the pixels as displayed, top row first.
void TestDibDecoder::decodes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<Pixels>("expected");

    // Stored rows bottom-up: the first row in the file is the bottom one.
    QTest::newRow("rgb24-bottom-up") << Bitmap({2, 2, 24}, Hex("0000ff00ff000000" "ff0000ffffff0000")) << 2
                                     << Pixels{kBlue, kWhite, kRed, kGreen};
    QTest::newRow("rgb24-top-down") << Bitmap({2, -2, 24}, Hex("0000ff00ff000000" "ff0000ffffff0000")) << 2
                                    << Pixels{kRed, kGreen, kBlue, kWhite};
    QTest::newRow("indexed1") << Bitmap({3, 1, 1, 0, 40, {kBlack, kWhite}}, Hex("a0000000")) << 3
                              << Pixels{kWhite, kBlack, kWhite};
    QTest::newRow("indexed4") << Bitmap({3, 1, 4, 0, 40, kFourColors}, Hex("12300000")) << 3
                              << Pixels{kGreen, kBlue, kWhite};
    QTest::newRow("indexed8") << Bitmap({2, 1, 8, 0, 40, kFourColors}, Hex("03000000")) << 2
                              << Pixels{kWhite, kRed};
    QTest::newRow("index-past-colour-table-black")
        << Bitmap({2, 1, 8, 0, 40, {kRed, kGreen}, {}, 2}, Hex("01030000")) << 2 << Pixels{kGreen, kBlack};
    QTest::newRow("core-header-indexed8") << Bitmap({2, 1, 8, 0, 12, {kRed, kGreen}}, Hex("01000000")) << 2
                                          << Pixels{kGreen, kRed};
    QTest::newRow("rgb16-555") << Bitmap({2, 1, 16}, Hex("007c1f00")) << 2 << Pixels{kRed, kBlue};
    QTest::newRow("bitfields16-565") << Bitmap({2, 1, 16, 3, 40, {}, {0xF800, 0x07E0, 0x001F}}, Hex("e007ffff")) << 2
                                     << Pixels{kGreen, kWhite};
    QTest::newRow("rgb32-fourth-byte-ignored") << Bitmap({2, 1, 32}, Hex("0000ff7fff000000")) << 2
                                               << Pixels{kRed, kBlue};
    QTest::newRow("bitfields32-in-v4-header")
        << Bitmap({1, 1, 32, 3, 108, {}, {0x000000FF, 0x0000FF00, 0x00FF0000}}, Hex("ff000000")) << 1 << Pixels{kRed};

    // A file cut short: rows (and the pixels of a row) it does not hold are black.
    QTest::newRow("cut-short-rows-black") << Bitmap({2, 3, 24}, Hex("0000ff00ff000000")) << 2
                                          << Pixels{kBlack, kBlack, kBlack, kBlack, kRed, kGreen};
    QTest::newRow("cut-short-inside-a-row") << Bitmap({3, 1, 24}, Hex("0000ff00ff00ff")) << 3
                                            << Pixels{kRed, kGreen, kBlack};
    QTest::newRow("cut-short-top-down") << Bitmap({1, -3, 24}, Hex("ff000000")) << 1
                                        << Pixels{kBlue, kBlack, kBlack};

    // RLE8: a run, end of line, a delta that skips pixels, end of bitmap.
    QTest::newRow("rle8-runs-and-end-of-line")
        << Bitmap({3, 2, 8, 1, 40, kFourColors}, Hex("0201 0103 0000 0302 0001")) << 3
        << Pixels{kBlue, kBlue, kBlue, kGreen, kGreen, kWhite};
    QTest::newRow("rle8-delta-skips-black") << Bitmap({3, 2, 8, 1, 40, kFourColors}, Hex("0101 00020101 0103 0001")) << 3
                                            << Pixels{kBlack, kBlack, kWhite, kGreen, kBlack, kBlack};
    QTest::newRow("rle8-absolute-run") << Bitmap({3, 1, 8, 1, 40, kFourColors}, Hex("0003 02010300 0001")) << 3
                                       << Pixels{kBlue, kGreen, kWhite};
    QTest::newRow("rle8-run-past-width-dropped") << Bitmap({2, 1, 8, 1, 40, kFourColors}, Hex("0502 0001")) << 2
                                                 << Pixels{kBlue, kBlue};
    QTest::newRow("rle8-cut-short-black") << Bitmap({3, 2, 8, 1, 40, kFourColors}, Hex("0201")) << 3
                                          << Pixels{kBlack, kBlack, kBlack, kGreen, kGreen, kBlack};
    QTest::newRow("rle8-absolute-cut-short") << Bitmap({3, 1, 8, 1, 40, kFourColors}, Hex("000302")) << 3
                                             << Pixels{kBlue, kBlack, kBlack};
    // RLE4: runs alternate the two nibbles; absolute runs are in nibbles.
    QTest::newRow("rle4-run-and-absolute") << Bitmap({4, 1, 4, 2, 40, kFourColors}, Hex("0312 0001")) << 4
                                           << Pixels{kGreen, kBlue, kGreen, kBlack};
    QTest::newRow("rle4-absolute") << Bitmap({3, 1, 4, 2, 40, kFourColors}, Hex("0003 3210 0001")) << 3
                                   << Pixels{kWhite, kBlue, kGreen};
}

void TestDibDecoder::decodes()
{
    QFETCH(QByteArray, file);
    QFETCH(int, width);
    QFETCH(Pixels, expected);

    // The bytes sit at the start of a buffer full of a pattern, so that a
    // read past them would show.
    QByteArray held = file + QByteArray(64, '\x5a');
    DibPixels decoded;
    QVERIFY(DecodeDib(reinterpret_cast<const std::uint8_t*>(held.constData()), static_cast<std::size_t>(file.size()),
                      decoded));
    QCOMPARE(decoded.Width, width);
    QCOMPARE(decoded.Height, static_cast<int>(expected.size()) / width);
    QCOMPARE(Pixels(decoded.Pixels.begin(), decoded.Pixels.end()), expected);
}

void TestDibDecoder::refused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("headers-only") << Bitmap({2, 2, 24}, QByteArray());
    QTest::newRow("zero-width") << Bitmap({0, 2, 24}, Hex("00000000"));
    QTest::newRow("zero-height") << Bitmap({2, 0, 24}, Hex("00000000"));
    QTest::newRow("unknown-bit-count") << Bitmap({2, 1, 7}, Hex("00000000"));
    QTest::newRow("unknown-compression") << Bitmap({2, 1, 24, 4}, Hex("00000000"));
    QTest::newRow("rle8-top-down") << Bitmap({2, -1, 8, 1, 40, kFourColors}, Hex("0201"));
    QTest::newRow("rle4-at-8-bits") << Bitmap({2, 1, 8, 2, 40, kFourColors}, Hex("0201"));
    QTest::newRow("too-many-pixels") << Bitmap({1 << 16, 1 << 16, 8, 1, 40, kFourColors}, Hex("0001"));
    QByteArray shortHeader = Bitmap({2, 1, 24}, Hex("00000000"));
    PutU32(shortHeader, 14, 16);
    QTest::newRow("short-info-header") << shortHeader;
    QTest::newRow("cut-in-the-info-header") << Bitmap({2, 1, 24}, QByteArray()).left(30);
}

void TestDibDecoder::refused()
{
    QFETCH(QByteArray, file);
    DibPixels decoded;
    decoded.Width = 9;
    QVERIFY(!DecodeDib(reinterpret_cast<const std::uint8_t*>(file.constData()), static_cast<std::size_t>(file.size()),
                       decoded));
    QCOMPARE(decoded.Width, 0);
    QVERIFY(decoded.Pixels.empty());
}

QTEST_APPLESS_MAIN(TestDibDecoder)
#include "tst_DibDecoder.moc"
