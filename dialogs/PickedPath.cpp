#include "PickedPath.h"

#include "Cp932.h"
#include "ProgramName.h"
#include "Services.h"

std::optional<QByteArray> PickFile(CommonDialogs& dialogs, QWidget* parent, const FileKind& kind,
                                   const QString& currentPath)
{
    const std::optional<QString> path =
        dialogs.OpenFile(parent, kind.DefaultExtension, kind.InitialName, kind.Filter, currentPath);
    if (!path)
        return std::nullopt;
    return HoldablePath(dialogs, parent, *path);
}

std::optional<QByteArray> HoldablePath(CommonDialogs& dialogs, QWidget* parent, const QString& path)
{
    QByteArray bytes;
    if (!Cp932::FromQString(path, bytes)) {
        dialogs.ReportError(parent, kProgramName, kUnholdablePathMessage.arg(path));
        return std::nullopt;
    }
    if (static_cast<std::size_t>(bytes.size()) >= kPickedPathSize) {
        dialogs.ReportError(parent, kProgramName, kPathTooLongMessage.arg(QString::number(kPickedPathSize - 1), path));
        return std::nullopt;
    }
    return bytes;
}
