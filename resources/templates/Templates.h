// SPDX-License-Identifier: MIT
#pragma once

#include "DialogTemplate.h"

// Every dialog of the program is set in the panel's default face at 9 points.
QString DialogFontFace();
constexpr int kDialogFontPoints = 9;

// The column headings of the two registration dialogs as a screen reader
// says them, in the names of their fields ("3 リンク").
inline const QString kNameHeading = QStringLiteral("名前");
inline const QString kLinkHeading = QStringLiteral("リンク");
inline const QString kIconHeading = QStringLiteral("アイコン");

constexpr int kPanelTemplateId = 129;
constexpr int kVersionTemplateId = 142;
constexpr int kMenuRegisterTemplateId = 143;
constexpr int kPropertyTemplateId = 144;
constexpr int kQuickRegisterTemplateId = 145;
constexpr int kShutdownTemplateId = 156;

// One file each, named after the window it builds.
const DialogTemplate& PanelTemplate();
const DialogTemplate& VersionTemplate();
const DialogTemplate& MenuRegisterTemplate();
const DialogTemplate& PropertyTemplate();
const DialogTemplate& QuickRegisterTemplate();
const DialogTemplate& ShutdownTemplate();

// The templates by id, as the program's resources hold them; an unknown id
// gives an empty template.
const DialogTemplate& FindDialogTemplate(int id);
