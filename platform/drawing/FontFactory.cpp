// SPDX-License-Identifier: MIT
#include "FontFactory.h"

#include "Cp932.h"
#include "FontFaces.h"

#include <QFontMetrics>
#include <QStringList>

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace {

constexpr int kDefaultCellHeight = 16;  // CreateFontA's height 0: a default size
constexpr int kFirstWeight = 100;
constexpr int kLastWeight = 900;

QFont::Weight WeightOf(int weight)
{
    if (weight <= 0)
        return QFont::Normal;
    if (weight < kFirstWeight)
        weight = kFirstWeight;
    if (weight > kLastWeight)
        weight = kLastWeight;
    return static_cast<QFont::Weight>(weight);
}

// Cell heights by pixel size of one font. Each new size loads a font engine,
// the dearest step of making a font, so every size is measured at most once.
class CellHeights {
public:
    explicit CellHeights(QFont font) : Font(std::move(font)) {}

    int At(int pixelSize)
    {
        const auto known = Heights.find(pixelSize);
        if (known != Heights.end())
            return known->second;
        Font.setPixelSize(pixelSize);
        const int height = QFontMetrics(Font).height();
        Heights.emplace(pixelSize, height);
        return height;
    }

private:
    QFont Font;
    std::map<int, int> Heights;
};

// The pixel size whose cell height comes nearest `cellHeight` among the sizes
// from half the cell to two above it; on a tie the larger size, so that the
// glyphs are as big as the cell allows. The cell height grows with the pixel
// size, so one measurement gives an estimate and only its neighbours are
// measured to settle it.
int PixelSizeForCell(const QFont& font, int cellHeight)
{
    const int smallest = std::max(1, cellHeight / 2);
    const int largest = cellHeight + 2;
    CellHeights heights(font);

    const int measured = std::max(1, heights.At(cellHeight));
    int below = std::clamp((cellHeight * cellHeight + measured / 2) / measured, smallest, largest);
    while (below > smallest && heights.At(below) > cellHeight)
        --below;
    while (below < largest && heights.At(below + 1) <= cellHeight)
        ++below;

    // `below` is now the largest size whose cell fits, unless even the smallest is too tall.
    const auto largestWithSameHeight = [&](int size) {
        while (size < largest && heights.At(size + 1) == heights.At(size))
            ++size;
        return size;
    };
    if (heights.At(below) > cellHeight)
        return largestWithSameHeight(below);
    if (heights.At(below) == cellHeight || below == largest)
        return below;
    const int above = below + 1;
    if (cellHeight - heights.At(below) < heights.At(above) - cellHeight)
        return below;
    return largestWithSameHeight(above);
}

// The panel and its properties rebuild ask for the same fonts again; the
// substitutions and the installed faces do not change while the program runs.
int CachedPixelSizeForCell(const QFont& font, int cellHeight)
{
    using Key = std::tuple<QString, int, int, bool>;
    static std::map<Key, int> sizes;
    const Key key{font.family(), cellHeight, font.weight(), font.italic()};
    const auto known = sizes.find(key);
    if (known != sizes.end())
        return known->second;
    const int size = PixelSizeForCell(font, cellHeight);
    sizes.emplace(key, size);
    return size;
}

}  // namespace

QFont CreateFont(int height, int weight, bool italic, const char* cp932Face)
{
    InstallFontSubstitutions();
    QFont font(Cp932::ToQString(cp932Face));
    font.setWeight(WeightOf(weight));
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferFullHinting);
    if (height < 0)
        font.setPixelSize(-height);  // a negative height is the glyph height itself
    else
        font.setPixelSize(CachedPixelSizeForCell(font, height == 0 ? kDefaultCellHeight : height));
    return font;
}

LazyFont::LazyFont(int height, int weight, bool italic, const char* cp932Face)
    : Height(height), Weight(weight), Italic(italic), Face(cp932Face)
{
}

const QFont& LazyFont::Get() const
{
    if (!Made)
        Made = CreateFont(Height, Weight, Italic, Face.constData());
    return *Made;
}

void InstallFontSubstitutions()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QFont::insertSubstitutions(Cp932::ToQString(FontFaces::kPGothic),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic"),
                                QStringLiteral("Noto Sans CJK JP")});
    QFont::insertSubstitutions(Cp932::ToQString(FontFaces::kGothic),
                               {QStringLiteral("IPAGothic"), QStringLiteral("VL Gothic"),
                                QStringLiteral("Noto Sans Mono CJK JP")});
}
