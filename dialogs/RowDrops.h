#pragma once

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

// Whether `path` is a picture an icon field takes.
bool IsIconPicture(const QString& path);
