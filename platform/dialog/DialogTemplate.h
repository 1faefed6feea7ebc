// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <vector>

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int kNoControlId = -1;

// What a control of a dialog template is.
enum class ControlKind {
    SunkenLabel,   // static text centred both ways in a sunken frame
    Text,          // plain left-aligned static text
    Edit,          // single-line edit field with a thin edge
    Button,        // flat push button
    Picture,       // a bitmap in a sunken frame; takes the size of its picture
    IconControl,   // the panel's 36 x 36 icon control (see IconControl.h)
};

// Style bits of a control (the template's own window styles).
enum ControlStyle : unsigned {
    kStyleNone = 0,
    kTabStop = 1u << 0,
    kReadOnly = 1u << 1,
    kAlignRight = 1u << 2,
    kNoAutoScroll = 1u << 3,  // takes only as many characters as fit its width
};

struct ControlTemplate {
    ControlKind Kind;
    int Id;            // kNoControlId for labels without id
    QString Text;      // the control's text; for a Picture, its resource path
    int X, Y, Width, Height;  // dialog units (pixels for IconControl, placed later)
    unsigned Style = kStyleNone;
    // What a screen reader calls the control where its text does not say it
    // (an unlabelled field, a heading read better in other words); empty:
    // the name follows from the control's text and the texts beside it.
    QString SpokenName = QString();
};

struct DialogTemplate {
    int Id;
    QString Caption;     // empty: no caption bar
    int Width, Height;   // dialog units
    QString FontFace;    // the dialog font's face
    int FontPointSize;   // 9
    bool HasCaption;
    bool HasSystemMenu;  // a close box, giving IDCANCEL
    std::vector<ControlTemplate> Controls;
};
