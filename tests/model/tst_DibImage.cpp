// SPDX-License-Identifier: MIT
#include "DibImage.h"

#include "BitmapFiles.h"
#include "ModelTestFiles.h"

#include <QtTest>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Runs DibImage against real paths in a temporary folder. A test writes a bitmap, or puts
// something else at the path, loads it, and then checks the return codes, the bytes held and what
// reaches a drawing target. A slot ending in _data fills a table, and Qt runs the slot of the same
// name once per row, with a fresh image and folder each time. RecordingTarget takes the place of a
// drawing surface and keeps each call for later comparison. Order matters: drawing makes the image
// let go of its file bytes, so the tests that compare held bytes do so without drawing first.
class TestDibImage : public QObject {
    Q_OBJECT
private slots:
    void rejected_data();
    void rejected();
    void loadsReadOnlyFile();
    void heldBytesFollowHeaderAndFile_data();
    void heldBytesFollowHeaderAndFile();
    void drawAndDrawPartHandOverTheSameRectangles_data();
    void drawAndDrawPartHandOverTheSameRectangles();
    void drawPartPassesRectanglesUnchanged();
    void releaseTwice();
    void generationChangesWithEachLoad();
};

namespace {

// The 14-byte file header plus the 40-byte info header of a BMP file. The rows one byte below this
// must be refused, while a file of exactly this size loads.
constexpr int kHeadersSize = 54;

// Overwrites sizeof(T) bytes in place and never grows the array, so offset + sizeof(T) must lie
// within it. T sets the field's width, which is why callers spell it out.
template <typename T>
void Put(QByteArray& bytes, int offset, T value)
{
    // memcpy, because header fields such as the one at offset 18 need not be aligned for their
    // type. The value goes in with the host's byte order, which matches the file format on a
    // little-endian machine.
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Gives each position its own colour, so swapped rows or columns show up in a comparison: (3, 2)
// becomes 0x800203. This holds for x and y up to 255; a larger x spills into the green byte, as in
// the 344-pixel-wide bitmap, whose pixels are not compared.
std::uint32_t BitmapPixel(int x, int y) { return static_cast<std::uint32_t>(0x800000 | y << 8 | x); }

// A 24-bit bitmap whose pixel at (x, y) is (0x80, y, x).
QByteArray MakeBitmap(int width, int height) { return Bmp24(width, height, BitmapPixel); }

// The pixels of MakeBitmap as a drawing is handed them: opaque, top row first.
QList<std::uint32_t> ShownBitmap(int width, int height)
{
    // Takes the height as a positive number even for a top-down bitmap: with -5 the loop would not
    // run and the list would be empty.
    QList<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels << (BitmapPixel(x, y) | kOpaqueAlpha);
    return pixels;
}

// Works on its own copy, so one bitmap can serve several rows. The size field follows the two
// signature bytes, hence offset 2; the length of the data itself stays as it was.
QByteArray WithFileSize(QByteArray bytes, std::uint32_t bfSize)
{
    Put<std::uint32_t>(bytes, 2, bfSize);
    return bytes;
}

// An icon directory with one 32 x 32 entry, padded past the bitmap headers' size.
QByteArray MakeIcon()
{
    // 6 bytes of directory, 16 of entry, a 40-byte bitmap header and 32 * 32 pixels of 4 bytes:
    // 4158 in all. The first two bytes stay zero where a bitmap has "BM", and the file is long
    // enough that its length alone cannot be why it is refused.
    QByteArray bytes(22 + 40 + 32 * 32 * 4, '\0');
    Put<std::uint16_t>(bytes, 2, 1);
    Put<std::uint16_t>(bytes, 4, 1);
    bytes[6] = 32;
    bytes[7] = 32;
    // The entry's last two fields: the length of the image data, and its offset just behind the 22
    // bytes of directory and entry.
    Put<std::uint32_t>(bytes, 14, static_cast<std::uint32_t>(bytes.size() - 22));
    Put<std::uint32_t>(bytes, 18, 22);
    return bytes;
}

// One recorded call. Picture is kept only to compare addresses and is not followed later; Pixels
// is a copy, so it stays valid whatever the image does with its own afterwards.
struct DrawCall {
    const DibPixels* Picture;
    Rect Destination;
    Rect Source;
    QList<std::uint32_t> Pixels;
};

bool operator==(const Rect& a, const Rect& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

class RecordingTarget : public DibTarget {
public:
    void DrawDib(const DibPixels& picture, const Rect& destination, const Rect& source) override
    {
        Calls.push_back({&picture, destination, source,
                         QList<std::uint32_t>(picture.Pixels.begin(), picture.Pixels.end())});
    }
    std::vector<DrawCall> Calls;
};

QByteArray HeldBytes(const DibImage& image)
{
    return QByteArray(reinterpret_cast<const char*>(image.Bytes().data()), static_cast<int>(image.Bytes().size()));
}

}  // namespace

void TestDibImage::rejected_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind");  // what the path names: "none", "file", "fifo", "folder" or a device's path

    const QByteArray bitmap = MakeBitmap(4, 4);
    QTest::newRow("missing-file") << QByteArray() << "none";
    QTest::newRow("empty-file") << QByteArray() << "file";
    // The path always ends in "picture.bmp", so this row shows that the content decides and not
    // the extension.
    QTest::newRow("icon-named-bmp") << MakeIcon() << "file";
    QTest::newRow("shorter-than-headers") << bitmap.left(kHeadersSize - 1) << "file";
    QTest::newRow("wrong-signature") << QByteArray("BN") + bitmap.mid(2) << "file";
    // The file is complete here; only its size field claims 53 bytes, one less than the headers
    // take.
    QTest::newRow("size-below-headers") << WithFileSize(bitmap, kHeadersSize - 1) << "file";
    // A size field of nearly 4 GiB on a tiny file is refused, whereas heldBytesFollowHeaderAndFile
    // accepts a claim of just 4096 bytes too many.
    QTest::newRow("size-unreasonably-large") << WithFileSize(bitmap, 0xFFFFFFF0u) << "file";
    QTest::newRow("fifo-without-writer") << QByteArray() << "fifo";
    QTest::newRow("folder") << QByteArray() << "folder";
    // /dev/zero can be opened and read without end, so a loader that read until the end of file
    // would never finish.
    QTest::newRow("device") << QByteArray() << "/dev/zero";
}

// A FIFO with no writer would block an ordinary open for ever: the alarm
// turns that into a failure of the test instead of a hang.
void TestDibImage::rejected()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);

    QTemporaryDir dir;
    QString path = dir.filePath("picture.bmp");
    // "none" matches no branch, so the path names nothing. A device row replaces the path
    // altogether and leaves the temporary folder empty.
    if (kind == "file")
        QVERIFY(WriteFileBytes(path, bytes));
    else if (kind == "fifo")
        QVERIFY(mkfifo(path.toLocal8Bit().constData(), 0600) == 0);
    else if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("picture.bmp"));
    else if (kind != "none")
        path = kind;
    DibImage image;
    // SIGALRM ends the process by default, so a blocked Load stops after 10 seconds. The alarm is
    // cancelled before the first QCOMPARE, because a failing check returns from the function and
    // would leave it running into the next row.
    alarm(10);
    const int loaded = image.Load(path.toLocal8Bit().constData());
    alarm(0);
    QCOMPARE(loaded, 0);
    QVERIFY(!image.IsLoaded());
    QVERIFY(image.Bytes().empty());
    // A refused file must leave the image as if nothing had been loaded: both draws return 0
    // without calling the target, and Release has nothing to give up.
    RecordingTarget target;
    QCOMPARE(image.Draw(target), 0);
    QCOMPARE(image.DrawPart(target, Rect{0, 0, 1, 1}, Rect{0, 0, 1, 1}), 0);
    QVERIFY(target.Calls.empty());
    QCOMPARE(image.Release(), 0);
}

void TestDibImage::loadsReadOnlyFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.bmp");
    const QByteArray bitmap = MakeBitmap(5, 3);
    QVERIFY(WriteFileBytes(path, bitmap));
    // Opening the file for writing would now fail, unless the test runs as root, so Load has to
    // manage with read access.
    QVERIFY(chmod(path.toLocal8Bit().constData(), 0444) == 0);

    DibImage image;
    QCOMPARE(image.Load(path.toLocal8Bit().constData()), 1);
    QVERIFY(image.IsLoaded());
    QCOMPARE(image.Width(), 5);
    QCOMPARE(image.Height(), 3);
    QCOMPARE(HeldBytes(image), bitmap);
}

void TestDibImage::heldBytesFollowHeaderAndFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("held");

    const QByteArray bitmap = MakeBitmap(3, 2);
    QTest::newRow("size-as-file") << bitmap << bitmap;
    // The size field promises 4096 bytes more than exist. The image holds just the bytes of the
    // file, without padding and with the field left as it was.
    QTest::newRow("size-beyond-file-keeps-what-exists") << WithFileSize(bitmap, bitmap.size() + 4096u)
                                                       << WithFileSize(bitmap, bitmap.size() + 4096u);
    QTest::newRow("trailing-bytes-not-held") << bitmap + QByteArray(100, 'z') << bitmap;
    // The smallest file that loads: 54 bytes whose size field also says 54, with no pixels behind
    // the headers.
    QTest::newRow("headers-only") << WithFileSize(bitmap.left(kHeadersSize), kHeadersSize)
                                  << WithFileSize(bitmap.left(kHeadersSize), kHeadersSize);
}

void TestDibImage::heldBytesFollowHeaderAndFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, held);

    QTemporaryDir dir;
    const QString path = dir.filePath("picture.bmp");
    QVERIFY(WriteFileBytes(path, file));
    DibImage image;
    QCOMPARE(image.Load(path.toLocal8Bit().constData()), 1);
    QCOMPARE(HeldBytes(image), held);
}

void TestDibImage::drawAndDrawPartHandOverTheSameRectangles_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("bottom-up") << 7 << 5;
    // A negative height in the header means the rows are stored from the top down. Both rows of
    // this table must lead to the same rectangles and pixels.
    QTest::newRow("top-down") << 7 << -5;
}

void TestDibImage::drawAndDrawPartHandOverTheSameRectangles()
{
    QFETCH(int, width);
    QFETCH(int, height);

    QTemporaryDir dir;
    const QString path = dir.filePath("picture.bmp");
    const QByteArray bitmap = MakeBitmap(width, height);
    QVERIFY(WriteFileBytes(path, bitmap));
    DibImage image;
    QCOMPARE(image.Load(path.toLocal8Bit().constData()), 1);

    // Written out with height 5 rather than taken from the row, since the rectangles handed over
    // must be positive even when the header says -5.
    const Rect whole{0, 0, 7, 5};
    RecordingTarget target;
    QCOMPARE(image.Draw(target), 1);
    QCOMPARE(image.DrawPart(target, whole, whole), 1);
    QCOMPARE(target.Calls.size(), std::size_t{2});
    // Equal addresses in both calls show that the second draw hands over the same decoded picture
    // as the first. The pixels are compared in full, which covers row order and opaque alpha too.
    for (const DrawCall& call : target.Calls) {
        QCOMPARE(call.Picture, target.Calls[0].Picture);
        QVERIFY(call.Destination == whole);
        QVERIFY(call.Source == whole);
        QCOMPARE(call.Pixels, ShownBitmap(7, 5));
    }
    QVERIFY2(image.Bytes().empty(), "decoded by the first draw, the file bytes are let go");
}

void TestDibImage::drawPartPassesRectanglesUnchanged()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.bmp");
    QVERIFY(WriteFileBytes(path, MakeBitmap(344, 4)));
    DibImage image;
    QCOMPARE(image.Load(path.toLocal8Bit().constData()), 1);

    // Both rectangles are 170 by 40, but the bitmap is only 4 rows high, so the source reaches
    // down to 41, far below the picture. DrawPart must pass it on unclipped and leave that to the
    // target.
    const Rect destination{10, 200, 180, 240};
    const Rect source{12, 1, 182, 41};
    RecordingTarget target;
    QCOMPARE(image.DrawPart(target, destination, source), 1);
    QCOMPARE(target.Calls.size(), std::size_t{1});
    QVERIFY(target.Calls[0].Destination == destination);
    QVERIFY(target.Calls[0].Source == source);
}

void TestDibImage::releaseTwice()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.bmp");
    QVERIFY(WriteFileBytes(path, MakeBitmap(2, 2)));
    DibImage image;
    QCOMPARE(image.Load(path.toLocal8Bit().constData()), 1);
    // Release returns 1 only when it had something to give up; the second call returns 0 and does
    // no harm.
    QCOMPARE(image.Release(), 1);
    QVERIFY(!image.IsLoaded());
    QVERIFY(image.Bytes().empty());
    QCOMPARE(image.Release(), 0);
    RecordingTarget target;
    QCOMPARE(image.Draw(target), 0);
    QVERIFY(target.Calls.empty());
}

void TestDibImage::generationChangesWithEachLoad()
{
    QTemporaryDir dir;
    const QString first = dir.filePath("first.bmp");
    const QString second = dir.filePath("second.bmp");
    QVERIFY(WriteFileBytes(first, MakeBitmap(2, 2)));
    QVERIFY(WriteFileBytes(second, MakeBitmap(3, 3)));

    DibImage image;
    // A second image loading the same file must get a different number, so neither a counter kept
    // per image nor a value taken from the file's content would pass.
    DibImage other;
    QCOMPARE(image.Load(first.toLocal8Bit().constData()), 1);
    const std::uint64_t loadedFirst = image.Generation();
    QCOMPARE(other.Load(first.toLocal8Bit().constData()), 1);
    QVERIFY(other.Generation() != loadedFirst);
    // After the release the image loads again, and its number must differ from its own earlier one
    // as well as from the other image's.
    image.Release();
    QCOMPARE(image.Load(second.toLocal8Bit().constData()), 1);
    QVERIFY(image.Generation() != loadedFirst);
    QVERIFY(image.Generation() != other.Generation());
    QCOMPARE(image.Width(), 3);
}

QTEST_APPLESS_MAIN(TestDibImage)
#include "tst_DibImage.moc"
