// SPDX-License-Identifier: MIT
#include "SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

// Maps the panel's colour roles onto QPalette roles, one way for reading and the other way for
// installing known test values. GetSysColor asks for the application palette on each call, so
// colours set by UseFixedTestPalette show in the next lookup. FixedTestColor is the source of the
// installed values, so the pairs of roles in UseFixedTestPalette have to match those in
// GetSysColor.
QColor GetSysColor(SysColor which)
{
    const QPalette palette = QGuiApplication::palette();
    switch (which) {
    case SysColor::DarkShadow3D: return palette.color(QPalette::Active, QPalette::Shadow);
    case SysColor::BtnHighlight: return palette.color(QPalette::Active, QPalette::Light);
    case SysColor::BtnShadow: return palette.color(QPalette::Active, QPalette::Dark);
    case SysColor::GrayText: return palette.color(QPalette::Disabled, QPalette::Text);
    case SysColor::ActiveCaption: return palette.color(QPalette::Active, QPalette::Highlight);
    case SysColor::BtnFace: return palette.color(QPalette::Active, QPalette::Window);
    }
    // A value cast from outside the enumeration ends here, as an invalid QColor.
    return QColor();
}

QColor FixedTestColor(SysColor which)
{
    switch (which) {
    case SysColor::DarkShadow3D: return QColor(kTestDarkShadow3D);
    case SysColor::BtnHighlight: return QColor(kTestBtnHighlight);
    case SysColor::BtnShadow: return QColor(kTestBtnShadow);
    case SysColor::GrayText: return QColor(kTestGrayText);
    case SysColor::ActiveCaption: return QColor(kTestActiveCaption);
    case SysColor::BtnFace: return QColor(kTestBtnFace);
    }
    return QColor();
}

void UseFixedTestPalette()
{
    QPalette palette = QGuiApplication::palette();
    const QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
    // The three groups get equal colours, so these roles look the same in an inactive or disabled
    // window.
    for (QPalette::ColorGroup group : groups) {
        palette.setColor(group, QPalette::Shadow, FixedTestColor(SysColor::DarkShadow3D));
        palette.setColor(group, QPalette::Light, FixedTestColor(SysColor::BtnHighlight));
        palette.setColor(group, QPalette::Dark, FixedTestColor(SysColor::BtnShadow));
        palette.setColor(group, QPalette::Highlight, FixedTestColor(SysColor::ActiveCaption));
        palette.setColor(group, QPalette::Window, FixedTestColor(SysColor::BtnFace));
        palette.setColor(group, QPalette::Button, FixedTestColor(SysColor::BtnFace));
    }
    // GetSysColor reads GrayText from the disabled group alone; Text in the other groups keeps its
    // colour.
    palette.setColor(QPalette::Disabled, QPalette::Text, FixedTestColor(SysColor::GrayText));
    QGuiApplication::setPalette(palette);
}
