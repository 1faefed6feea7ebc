// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

class CommonDialogs;
class Dialog;

// Files dropped on the rows of the registration dialogs. A program dropped
// on a row's name, link or link "参照" fills the row's link, and its name
// while that is empty, as the panel registers a dropped program; an image
// dropped on an icon field or its "参照" fills the icon file. Only the
// fields change: the dialog writes nothing until "登録".
struct RegistrationRow {
    int NameId;
    int LinkId;
    int LinkBrowseId;
    int IconFileId = 0;  // 0: the row has no icon file
    int IconBrowseId = 0;
};

void AcceptRowDrops(Dialog& dialog, CommonDialogs& dialogs, const RegistrationRow& row);

// After "参照" picked `cp932Path` for a row's link: an installed
// application's desktop entry also names a row whose name is still empty.
void NameRowAfterPick(Dialog& dialog, int nameId, const QByteArray& cp932Path);

// Whether `path` is a picture an icon field takes.
bool IsIconPicture(const QString& path);
