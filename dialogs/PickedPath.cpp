#include "PickedPath.h"

#include "Cp932.h"
#include "Services.h"

namespace {

QString RefusalOf(const QString& path)
{
    QByteArray bytes;
    if (!Cp932::FromQString(path, bytes))
        return kUnholdablePathMessage.arg(path);
    if (static_cast<std::size_t>(bytes.size()) >= kPickedPathSize)
        return kPathTooLongMessage.arg(QString::number(kPickedPathSize - 1), path);
    return QString();
}

}  // namespace

std::optional<QByteArray> PickFile(CommonDialogs& dialogs, QWidget* parent, const FileKind& kind,
                                   const QString& currentPath)
{
    const std::optional<QString> path =
        dialogs.OpenFile(parent, kind.DefaultExtension, kind.InitialName, kind.Filter, currentPath, RefusalOf);
    QByteArray bytes;
    if (!path || !RefusalOf(*path).isEmpty() || !Cp932::FromQString(*path, bytes))
        return std::nullopt;
    return bytes;
}
