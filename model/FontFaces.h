// SPDX-License-Identifier: MIT
#pragma once

// The two faces the program names, by their code page 932 names: the settings
// file holds them so, and the platform turns them into the machine's faces.
namespace FontFaces {
constexpr char kPGothic[] = "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ Ｐゴシック
constexpr char kGothic[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";             // ＭＳ ゴシック
}  // namespace FontFaces
