#pragma once

#include <QFont>
#include <QString>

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
