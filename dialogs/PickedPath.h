// SPDX-License-Identifier: MIT
#pragma once

#include "FileKinds.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>

class CommonDialogs;
class QWidget;

// The file dialog's buffer: a chosen path holds at most 259 bytes.
constexpr std::size_t kPickedPathSize = 260;

// What the user is told when a picked path is refused; %1 is the path.
inline const QString kUnholdablePathMessage = QStringLiteral("このパスには使えない文字が含まれています:\n%1");
inline const QString kPathTooLongMessage = QStringLiteral("このファイルのパスは長すぎます（%1 バイトまで）。\n%2");

// Asks for a file of `kind`, starting in the folder of `currentPath` (the
// text of the field it fills), and returns its full path as code page 932
// bytes. Nothing when the user cancels. A path longer than the buffer or
// one that code page 932 cannot hold is refused with a message rather than
// cut or damaged, since it would name another file; the dialog stays open
// for another choice.
std::optional<QByteArray> PickFile(CommonDialogs& dialogs, QWidget* parent, const FileKind& kind,
                                   const QString& currentPath);

// The code page 932 bytes of a path the user chose or dropped, or nothing
// after the message that refuses it.
std::optional<QByteArray> HoldablePath(CommonDialogs& dialogs, QWidget* parent, const QString& path);
