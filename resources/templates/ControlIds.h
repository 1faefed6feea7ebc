// SPDX-License-Identifier: MIT
#pragma once

// Control ids of the program's windows, shared by the templates, the
// windows that handle them and the tests.

// Panel (template 129): icon control 1010 + k shows position k of a page.
constexpr int IDC_ICON_FIRST = 1010;
constexpr int IDC_ICON_LAST = 1024;

// Row-number labels of the two registration dialogs: 1037 + row.
constexpr int IDC_ROW_LABEL_FIRST = 1037;

// Menu registration (143): row r has name 1052 + 3r, link 1053 + 3r,
// icon file 1054 + 3r, link "参照" 1097 + 2r, icon "参照" 1098 + 2r.
constexpr int IDC_MENU_NAME_FIRST = 1052;
constexpr int IDC_MENU_EDIT_LAST = 1096;
constexpr int IDC_MENU_BROWSE_FIRST = 1097;
constexpr int IDC_MENU_BROWSE_LAST = 1126;
constexpr int IDC_MENU_NEXT = 1127;
constexpr int IDC_MENU_BACK = 1128;
constexpr int IDC_MENU_PAGE_NAME = 1130;
constexpr int MenuNameId(int row) { return 1052 + 3 * row; }
constexpr int MenuLinkId(int row) { return 1053 + 3 * row; }
constexpr int MenuIconFileId(int row) { return 1054 + 3 * row; }
constexpr int MenuLinkBrowseId(int row) { return 1097 + 2 * row; }
constexpr int MenuIconBrowseId(int row) { return 1098 + 2 * row; }

// Quick registration (145): row i has name 1052 + 2i, link 1053 + 2i, "参照" 1097 + i.
constexpr int QuickNameId(int row) { return 1052 + 2 * row; }
constexpr int QuickLinkId(int row) { return 1053 + 2 * row; }
constexpr int QuickBrowseId(int row) { return 1097 + row; }

// Properties (144).
constexpr int IDC_PROP_BMPFILE = 1129;
constexpr int IDC_PROP_BMP_BROWSE = 1131;
constexpr int IDC_PROP_FONTCOLOR_BROWSE = 1132;
constexpr int IDC_PROP_BKCOLOR_BROWSE = 1133;
constexpr int IDC_PROP_FONT_R = 1134;
constexpr int IDC_PROP_FONT_G = 1135;
constexpr int IDC_PROP_FONT_B = 1136;
constexpr int IDC_PROP_BK_R = 1137;
constexpr int IDC_PROP_BK_G = 1138;
constexpr int IDC_PROP_BK_B = 1139;
constexpr int IDC_PROP_FONT_FACE = 1140;
constexpr int IDC_PROP_FONT_BROWSE = 1141;

// End session (156).
constexpr int IDC_SHUTDOWN_LOGOFF = 1144;
constexpr int IDC_SHUTDOWN_POWEROFF = 1145;
constexpr int IDC_SHUTDOWN_SHUTDOWN = 1146;
constexpr int IDC_SHUTDOWN_REBOOT = 1147;
