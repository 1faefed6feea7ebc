// SPDX-License-Identifier: MIT
#include "DibDecoder.h"

#include "BitmapFiles.h"

#include <QtTest>

#include <cstring>
#include <functional>

class TestDibDecoder : public QObject {
    Q_OBJECT
private slots:
    void decodes_data();
    void decodes();
    void refused_data();
    void refused();
    void everySeedHasItsPixels();
};

namespace {

using Pixels = QList<std::uint32_t>;

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = kUndefinedPixel;

QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

const QList<std::uint32_t> kFourColors = {kRed, kGreen, kBlue, kWhite};

std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) { return red << 16 | green << 8 | blue; }

// The pixels of a width x height picture as shown, top row first.
Pixels Grid(int width, int height, const BmpPixel& pixel)
{
    Pixels pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels << pixel(x, y);
    return pixels;
}

// The fuzzers' seed pictures, committed beside their targets.
QString SeedFolder() { return QFINDTESTDATA("../fuzz/corpus/dib"); }

QByteArray ReadSeed(const QString& name)
{
    QFile file(QDir(SeedFolder()).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Seed {
    const char* Row;
    QString Name;
    int Width;
    Pixels Expected;
};

// Each seed was made by hand with a pattern that its depth can express; the
// pixels are that pattern as shown, top row first.
QList<Seed> Seeds()
{
    // 5-5-5 levels 0 to 3 on the 8-bit scale, rounded to the nearest.
    static const std::uint32_t kFiveBitLevels[] = {0, 8, 16, 25};
    return {
        {"16-bit-555", "16bit-4x4.bmp", 4,
         Grid(4, 4, [](int x, int y) { return Rgb(kFiveBitLevels[x], kFiveBitLevels[3 - y], 255); })},
        {"24-bit-bottom-up", "24bit-5x4.bmp", 5, Grid(5, 4, [](int x, int y) { return Rgb(0xC8, 60 * (3 - y), 50 * x); })},
        {"32-bit-top-down", "32bit-3x3-topdown.bmp", 3,
         Grid(3, 3, [](int x, int y) { return Rgb(0x0A, 0x50 * y, 0x50 * x); })},
        // Stored row r holds the indices r, r + 1, 2, 3, 4, 5.
        {"4-bit-indexed", "4bit-6x4.bmp", 6, Grid(6, 4, [](int x, int y) {
             const auto index = static_cast<std::uint32_t>(x < 2 ? 3 - y + x : x);
             return Rgb(8 * index, 255 - 16 * index, 16 * index);
         })},
        {"8-bit-indexed-top-down", "8bit-7x5-topdown.bmp", 7, Grid(7, 5, [](int x, int y) {
             const auto index = static_cast<std::uint32_t>(30 * x + y);
             return Rgb(255 - index, index, index);
         })},
        {"1-bit-checkerboard", "mono-5x3.bmp", 5, Grid(5, 3, [](int x, int y) { return (x + y) % 2 == 1 ? kWhite : kBlack; })},
        // Its runs name colours 7 and 9 of a table of four.
        {"rle8-indices-past-the-table", "rle8-4x2.bmp", 4, Grid(4, 2, [](int, int) { return kBlack; })},
        {"24-bit-cut-after-16-bytes", "truncated-24bit.bmp", 8, Grid(8, 8, [](int, int) { return kBlack; })},
    };
}

}  // namespace

// Every row: the file, then the pixels as displayed, top row first.
void TestDibDecoder::decodes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<Pixels>("expected");

    // Stored rows bottom-up: the first row in the file is the bottom one.
    QTest::newRow("rgb24-bottom-up") << BmpFile({2, 2, 24}, Hex("0000ff00ff000000" "ff0000ffffff0000")) << 2
                                     << Pixels{kBlue, kWhite, kRed, kGreen};
    QTest::newRow("rgb24-top-down") << BmpFile({2, -2, 24}, Hex("0000ff00ff000000" "ff0000ffffff0000")) << 2
                                    << Pixels{kRed, kGreen, kBlue, kWhite};
    QTest::newRow("indexed1") << BmpFile({3, 1, 1, 0, 40, {kBlack, kWhite}}, Hex("a0000000")) << 3
                              << Pixels{kWhite, kBlack, kWhite};
    QTest::newRow("indexed4") << BmpFile({3, 1, 4, 0, 40, kFourColors}, Hex("12300000")) << 3
                              << Pixels{kGreen, kBlue, kWhite};
    QTest::newRow("indexed8") << BmpFile({2, 1, 8, 0, 40, kFourColors}, Hex("03000000")) << 2
                              << Pixels{kWhite, kRed};
    QTest::newRow("index-past-colour-table-black")
        << BmpFile({2, 1, 8, 0, 40, {kRed, kGreen}, {}, 2}, Hex("01030000")) << 2 << Pixels{kGreen, kBlack};
    // Entry 2 would be the pixel bytes that follow the table of the two colours used.
    QTest::newRow("index-past-colours-used-black")
        << BmpFile({2, 1, 8, 0, 40, {kRed, kGreen}, {}, 2}, Hex("01020000")) << 2 << Pixels{kGreen, kBlack};
    QTest::newRow("core-header-indexed8") << BmpFile({2, 1, 8, 0, 12, {kRed, kGreen}}, Hex("01000000")) << 2
                                          << Pixels{kGreen, kRed};
    QTest::newRow("rgb16-555") << BmpFile({2, 1, 16}, Hex("007c1f00")) << 2 << Pixels{kRed, kBlue};
    QTest::newRow("bitfields16-565") << BmpFile({2, 1, 16, 3, 40, {}, {0xF800, 0x07E0, 0x001F}}, Hex("e007ffff")) << 2
                                     << Pixels{kGreen, kWhite};
    QTest::newRow("rgb32-fourth-byte-ignored") << BmpFile({2, 1, 32}, Hex("0000ff7fff000000")) << 2
                                               << Pixels{kRed, kBlue};
    QTest::newRow("bitfields32-in-v4-header")
        << BmpFile({1, 1, 32, 3, 108, {}, {0x000000FF, 0x0000FF00, 0x00FF0000}}, Hex("ff000000")) << 1 << Pixels{kRed};

    // A file cut short: rows (and the pixels of a row) it does not hold are black.
    QTest::newRow("cut-short-rows-black") << BmpFile({2, 3, 24}, Hex("0000ff00ff000000")) << 2
                                          << Pixels{kBlack, kBlack, kBlack, kBlack, kRed, kGreen};
    QTest::newRow("cut-short-inside-a-row") << BmpFile({3, 1, 24}, Hex("0000ff00ff00ff")) << 3
                                            << Pixels{kRed, kGreen, kBlack};
    QTest::newRow("cut-short-top-down") << BmpFile({1, -3, 24}, Hex("ff000000")) << 1
                                        << Pixels{kBlue, kBlack, kBlack};
    // Complete headers are enough to draw: a cut before the first pixel byte, or
    // inside the colour table, is as black as a cut one byte later.
    QTest::newRow("headers-only-black") << BmpFile({2, 2, 24}, QByteArray()) << 2
                                        << Pixels{kBlack, kBlack, kBlack, kBlack};
    QTest::newRow("cut-in-the-colour-table-black") << BmpFile({2, 1, 8, 0, 40, kFourColors}, Hex("0100")).left(14 + 40 + 6)
                                                   << 2 << Pixels{kBlack, kBlack};
    QTest::newRow("rle8-headers-only-black") << BmpFile({2, 1, 8, 1, 40, kFourColors}, QByteArray()) << 2
                                             << Pixels{kBlack, kBlack};

    // RLE8: a run, end of line, a delta that skips pixels, end of bitmap.
    QTest::newRow("rle8-runs-and-end-of-line")
        << BmpFile({3, 2, 8, 1, 40, kFourColors}, Hex("0201 0103 0000 0302 0001")) << 3
        << Pixels{kBlue, kBlue, kBlue, kGreen, kGreen, kWhite};
    QTest::newRow("rle8-delta-skips-black") << BmpFile({3, 2, 8, 1, 40, kFourColors}, Hex("0101 00020101 0103 0001")) << 3
                                            << Pixels{kBlack, kBlack, kWhite, kGreen, kBlack, kBlack};
    QTest::newRow("rle8-absolute-run") << BmpFile({3, 1, 8, 1, 40, kFourColors}, Hex("0003 02010300 0001")) << 3
                                       << Pixels{kBlue, kGreen, kWhite};
    // An absolute run of odd length is padded to a 16-bit boundary.
    QTest::newRow("rle8-odd-absolute-run-padded") << BmpFile({5, 1, 8, 1, 40, kFourColors}, Hex("0003 01020300 0200 0001"))
                                                  << 5 << Pixels{kGreen, kBlue, kWhite, kRed, kRed};
    QTest::newRow("rle8-run-past-width-dropped") << BmpFile({2, 1, 8, 1, 40, kFourColors}, Hex("0502 0001")) << 2
                                                 << Pixels{kBlue, kBlue};
    QTest::newRow("rle8-cut-short-black") << BmpFile({3, 2, 8, 1, 40, kFourColors}, Hex("0201")) << 3
                                          << Pixels{kBlack, kBlack, kBlack, kGreen, kGreen, kBlack};
    QTest::newRow("rle8-absolute-cut-short") << BmpFile({3, 1, 8, 1, 40, kFourColors}, Hex("000302")) << 3
                                             << Pixels{kBlue, kBlack, kBlack};
    // RLE4: runs alternate the two nibbles; absolute runs are in nibbles.
    QTest::newRow("rle4-run-and-absolute") << BmpFile({4, 1, 4, 2, 40, kFourColors}, Hex("0312 0001")) << 4
                                           << Pixels{kGreen, kBlue, kGreen, kBlack};
    QTest::newRow("rle4-absolute") << BmpFile({3, 1, 4, 2, 40, kFourColors}, Hex("0003 3210 0001")) << 3
                                   << Pixels{kWhite, kBlue, kGreen};

    // The fuzzers' seeds, read here too so that their pixels are checked in every run.
    for (const Seed& seed : Seeds())
        QTest::newRow(qPrintable(QStringLiteral("seed-") + seed.Row)) << ReadSeed(seed.Name) << seed.Width << seed.Expected;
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
    QTest::newRow("zero-width") << BmpFile({0, 2, 24}, Hex("00000000"));
    QTest::newRow("zero-height") << BmpFile({2, 0, 24}, Hex("00000000"));
    QTest::newRow("unknown-bit-count") << BmpFile({2, 1, 7}, Hex("00000000"));
    QTest::newRow("unknown-compression") << BmpFile({2, 1, 24, 4}, Hex("00000000"));
    QTest::newRow("rle8-top-down") << BmpFile({2, -1, 8, 1, 40, kFourColors}, Hex("0201"));
    QTest::newRow("rle4-at-8-bits") << BmpFile({2, 1, 8, 2, 40, kFourColors}, Hex("0201"));
    QTest::newRow("too-many-pixels") << BmpFile({1 << 16, 1 << 16, 8, 1, 40, kFourColors}, Hex("0001"));
    QByteArray shortHeader = BmpFile({2, 1, 24}, Hex("00000000"));
    BmpBytes::PutU32(shortHeader, 14, 16);
    QTest::newRow("short-info-header") << shortHeader;
    QTest::newRow("cut-in-the-info-header") << BmpFile({2, 1, 24}, QByteArray()).left(30);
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


// A seed committed without its pixels here would be read by the fuzz build alone.
void TestDibDecoder::everySeedHasItsPixels()
{
    QStringList named;
    for (const Seed& seed : Seeds())
        named << seed.Name;
    named.sort();
    QCOMPARE(QDir(SeedFolder()).entryList(QDir::Files, QDir::Name), named);
}

QTEST_APPLESS_MAIN(TestDibDecoder)
#include "tst_DibDecoder.moc"
