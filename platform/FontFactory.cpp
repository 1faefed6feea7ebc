#include "FontFactory.h"

#include "Cp932.h"

#include <QFontMetrics>
#include <QStringList>

#include <cstdlib>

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

// The pixel size whose cell height comes nearest `cellHeight`; on a tie the
// larger size, so that the glyphs are as big as the cell allows.
int PixelSizeForCell(QFont font, int cellHeight)
{
    int best = cellHeight;
    int bestDistance = -1;
    for (int size = cellHeight + 2; size >= 1 && size >= cellHeight / 2; --size) {
        font.setPixelSize(size);
        const int distance = std::abs(QFontMetrics(font).height() - cellHeight);
        if (bestDistance < 0 || distance < bestDistance) {
            best = size;
            bestDistance = distance;
        }
    }
    return best;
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
        font.setPixelSize(PixelSizeForCell(font, height == 0 ? kDefaultCellHeight : height));
    return font;
}

void InstallFontSubstitutions()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic"),
                                QStringLiteral("Noto Sans CJK JP")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"),
                               {QStringLiteral("IPAGothic"), QStringLiteral("VL Gothic"),
                                QStringLiteral("Noto Sans Mono CJK JP")});
}
