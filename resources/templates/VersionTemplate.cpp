// SPDX-License-Identifier: MIT
#include "ControlIds.h"
#include "Templates.h"

#include "ProgramName.h"
#include "ProgramResources.h"

// The version box: a picture beside three lines of text and an OK button.
// The picture control takes the size of its bitmap, whatever the template says.
const DialogTemplate& VersionTemplate()
{
    static const DialogTemplate version = [] {
        InitProgramResources();
        return DialogTemplate{
            kVersionTemplateId, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"), 203, 57, DialogFontFace(), kDialogFontPoints, true, true,
            {
                {ControlKind::Picture, kNoControlId, QStringLiteral(":/pictures/version.bmp"), 2, 6, 38, 27, kStyleNone,
                 QStringLiteral("チョウゲンボウの絵")},
                {ControlKind::Text, kNoControlId, kVersionLine, 45, 6, 152, 8},
                {ControlKind::Text, kNoControlId, kCopyrightLine, 45, 16, 151, 8},
                {ControlKind::Text, kNoControlId, QStringLiteral("https://kestrapad.example/"), 45, 26, 151, 8},
                {ControlKind::Button, IDOK, QStringLiteral("OK"), 159, 38, 38, 13},
            }};
    }();
    return version;
}
