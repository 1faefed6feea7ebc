// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QRgb>

// The system colours of the panel's drawing, taken from the application
// palette (the desktop theme) each time they are asked for.
enum class SysColor {
    DarkShadow3D,    // COLOR_3DDKSHADOW: palette Shadow
    BtnHighlight,    // COLOR_BTNHIGHLIGHT: palette Light
    BtnShadow,       // COLOR_BTNSHADOW: palette Dark
    GrayText,        // COLOR_GRAYTEXT: disabled Text
    ActiveCaption,   // COLOR_ACTIVECAPTION: palette Highlight
    BtnFace,         // COLOR_BTNFACE, the dialog face: palette Window
};

QColor GetSysColor(SysColor which);

// A fixed palette with distinct, known colours for every role above, so
// that tests can tell each frame edge by its colour.
void UseFixedTestPalette();

constexpr QRgb kTestDarkShadow3D = 0xFF102030;
constexpr QRgb kTestBtnHighlight = 0xFFF4E8DC;
constexpr QRgb kTestBtnShadow = 0xFF605870;
constexpr QRgb kTestGrayText = 0xFF8C9480;
constexpr QRgb kTestActiveCaption = 0xFF2848B0;
constexpr QRgb kTestBtnFace = 0xFFC4C0B8;

// The colour UseFixedTestPalette gives `which`.
QColor FixedTestColor(SysColor which);
