// SPDX-License-Identifier: MIT
#pragma once

#include "DialogTemplate.h"

#include <QString>

#include <vector>

// What assistive technology calls each control of a template, found from the
// template's own static texts by their places, as a sighted reader finds them:
// the text that starts the control's line (its row), the text just left of
// an edit field (its own label) and the heading above whose span holds it
// (its column). A button on a labelled line is named for that line before
// its own text ("3 リンク 参照"); a control on an unlabelled line keeps its
// text or its SpokenName. A static text is named as it is read out.
struct ControlName {
    QString Name;             // empty: the control's own text names it
    std::vector<int> Labels;  // indices of the static texts that label it
};

// One entry per control of `dialogTemplate`, in template order.
std::vector<ControlName> NameControls(const DialogTemplate& dialogTemplate);

// A static text as it is read out: its SpokenName if it has one, else its text
// with half-width kana made full-width and a closing colon dropped.
QString SpokenText(const ControlTemplate& control);
