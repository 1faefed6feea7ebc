// SPDX-License-Identifier: MIT
#include "FontFactory.h"

#include "FontFaces.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {
// Checks the fonts CreateFont makes for a wanted cell height, weight, slant and face name, and
// that LazyFont delivers the same font later. The height checks measure with QFontMetrics, and the
// brute-force one tries neighbouring pixel sizes through a helper that alters only its own copy of
// the font. Checks with a _data partner run once per row that the partner adds.
int CellHeightAt(QFont font, int pixelSize)
{
    font.setPixelSize(pixelSize);
    return QFontMetrics(font).height();
}
}  // namespace

class TestFontFactory : public QObject {
    Q_OBJECT
private slots:
    void cellHeightMatches_data();
    void cellHeightMatches();
    void nearestCellOverManyHeights_data();
    void nearestCellOverManyHeights();
    void weightAndItalic();
    void lazyFontKeepsItsArguments();
    void missingFacesAreSubstituted_data();
    void missingFacesAreSubstituted();
};

void TestFontFactory::cellHeightMatches_data()
{
    QTest::addColumn<int>("height");
    for (int height : {10, 12, 16, 20, 28})
        QTest::newRow(qPrintable(QStringLiteral("height-%1").arg(height))) << height;
}

void TestFontFactory::cellHeightMatches()
{
    QFETCH(int, height);
    const QFont font = CreateFont(height, kWeightNormal, false, FontFaces::kPGothic);
    QCOMPARE(QFontMetrics(font).height(), height);
}

// No size from half the cell to two above it comes nearer the wanted height,
// and no larger one comes as near.
void TestFontFactory::nearestCellOverManyHeights_data()
{
    QTest::addColumn<QByteArray>("face");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    // The face travels as a QByteArray, so QFETCH has to name exactly that type, and constData()
    // stays valid while the fetched copy lives.
    QTest::newRow("proportional-normal") << QByteArray(FontFaces::kPGothic) << kWeightNormal << false;
    QTest::newRow("fixed-bold") << QByteArray(FontFaces::kGothic) << kWeightBold << false;
    QTest::newRow("other-face-italic") << QByteArray("DejaVu Sans") << kWeightNormal << true;
}

void TestFontFactory::nearestCellOverManyHeights()
{
    QFETCH(QByteArray, face);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    for (int height = 1; height <= 48; ++height) {
        const QFont font = CreateFont(height, weight, italic, face.constData());
        const int chosen = font.pixelSize();
        const int distance = std::abs(CellHeightAt(font, chosen) - height);
        // For height 20 this tries sizes 10 to 22; for height 1 the lower bound is held at 1,
        // because 0 is no valid pixel size.
        for (int size = std::max(1, height / 2); size <= height + 2; ++size) {
            const int other = std::abs(CellHeightAt(font, size) - height);
            // Ties must go to the larger size. If 20 is wanted and sizes 16 and 17 give cells of
            // 19 and 21, both miss by 1, so choosing 16 fails at 17 while choosing 17 passes.
            const bool better = size > chosen ? other <= distance : other < distance;
            QVERIFY2(!better, qPrintable(QStringLiteral("height %1: size %2 chosen, size %3 is nearer or as near and larger")
                                             .arg(height).arg(chosen).arg(size)));
        }
    }
}

void TestFontFactory::weightAndItalic()
{
    const QFont bold = CreateFont(12, kWeightBold, true, FontFaces::kGothic);
    QCOMPARE(bold.weight(), QFont::Bold);
    QVERIFY(bold.italic());
    const QFont normal = CreateFont(12, kWeightNormal, false, FontFaces::kGothic);
    QCOMPARE(normal.weight(), QFont::Normal);
    QVERIFY(!normal.italic());
}

// The panel's face lives in a settings buffer that the properties dialog rewrites.
void TestFontFactory::lazyFontKeepsItsArguments()
{
    // The buffer is sized by kPGothic, so the second copy below relies on kGothic being no longer.
    // Both copies include the terminating NUL.
    char face[sizeof FontFaces::kPGothic];
    std::copy(std::begin(FontFaces::kPGothic), std::end(FontFaces::kPGothic), face);
    const LazyFont lazy(18, kWeightBold, true, face);
    // Overwriting the name before the first Get() shows whether LazyFont kept the text or only the
    // pointer; with the pointer alone it would ask for kGothic.
    std::copy(std::begin(FontFaces::kGothic), std::end(FontFaces::kGothic), face);
    const QFont expected = CreateFont(18, kWeightBold, true, FontFaces::kPGothic);
    QCOMPARE(lazy.Get(), expected);
    QCOMPARE(lazy.Get().pixelSize(), expected.pixelSize());
    QCOMPARE(&lazy.Get(), &lazy.Get());  // made once
}

void TestFontFactory::missingFacesAreSubstituted_data()
{
    QTest::addColumn<QByteArray>("face");
    QTest::addColumn<QStringList>("acceptable");
    QTest::newRow("proportional") << QByteArray(FontFaces::kPGothic)
                                  << QStringList{"IPAPGothic", "VL PGothic", "Noto Sans CJK JP"};
    QTest::newRow("fixed") << QByteArray(FontFaces::kGothic)
                           << QStringList{"IPAGothic", "VL Gothic", "Noto Sans Mono CJK JP"};
}

void TestFontFactory::missingFacesAreSubstituted()
{
    QFETCH(QByteArray, face);
    QFETCH(QStringList, acceptable);
    // QFontInfo tells which family was really matched, whereas QFont::family() would only repeat
    // the requested one.
    const QString family = QFontInfo(CreateFont(12, kWeightNormal, false, face.constData())).family();
    QVERIFY2(acceptable.contains(family), qPrintable(family));
}

QTEST_MAIN(TestFontFactory)
#include "tst_FontFactory.moc"
