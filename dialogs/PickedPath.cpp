// SPDX-License-Identifier: MIT
#include "PickedPath.h"

#include "Cp932.h"
#include "ProgramName.h"
#include "Services.h"

namespace {

// Why a picked or dropped path cannot be held in a field, or nothing; the
// path's bytes in `bytes` when it can.
QString RefusalOf(const QString& path, QByteArray& bytes)
{
    if (!Cp932::FromQString(path, bytes))
        return kUnholdablePathMessage.arg(path);
    if (static_cast<std::size_t>(bytes.size()) >= kPickedPathSize)
        return kPathTooLongMessage.arg(QString::number(kPickedPathSize - 1), path);
    return QString();
}

QString RefusalOf(const QString& path)
{
    QByteArray bytes;
    return RefusalOf(path, bytes);
}

}  // namespace

// The file dialog shows a refusal over itself and stays open, so a path it
// returns can be held.
std::optional<QByteArray> PickFile(CommonDialogs& dialogs, QWidget* parent, const FileKind& kind,
                                   const QString& currentPath)
{
    const std::optional<QString> path = dialogs.OpenFile(parent, kind.DefaultExtension, kind.InitialName, kind.Filter,
                                                         currentPath, [](const QString& picked) { return RefusalOf(picked); });
    QByteArray bytes;
    if (!path || !RefusalOf(*path, bytes).isEmpty())
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> HoldablePath(CommonDialogs& dialogs, QWidget* parent, const QString& path)
{
    QByteArray bytes;
    const QString refusal = RefusalOf(path, bytes);
    if (!refusal.isEmpty()) {
        dialogs.ReportError(parent, kProgramName, refusal);
        return std::nullopt;
    }
    return bytes;
}
