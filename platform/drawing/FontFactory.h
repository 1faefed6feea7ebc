// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>

#include <optional>

constexpr int kWeightNormal = 400;
constexpr int kWeightBold = 700;

// The font CreateFontA would give for these arguments: a positive height is
// the character cell height in pixels (QFontMetrics::height() matches it),
// weight 400 or 700, italic or not, the face by its code page 932 name.
// Faces the machine lacks are substituted once, application-wide:
// "ＭＳ Ｐゴシック" -> IPAPGothic, VL PGothic, Noto Sans CJK JP;
// "ＭＳ ゴシック" -> IPAGothic, VL Gothic, Noto Sans Mono CJK JP.
QFont CreateFont(int height, int weight, bool italic, const char* cp932Face);

void InstallFontSubstitutions();

// CreateFont's arguments, made into the font the first time it is drawn with:
// measuring a cell height fills Qt's font database, which a window should not
// wait for before it first shows.
class LazyFont {
public:
    LazyFont() = default;
    LazyFont(int height, int weight, bool italic, const char* cp932Face);

    const QFont& Get() const;  // CreateFont of the arguments, made once

private:
    int Height = 0;
    int Weight = kWeightNormal;
    bool Italic = false;
    QByteArray Face;
    mutable std::optional<QFont> Made;
};
