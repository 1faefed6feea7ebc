// SPDX-License-Identifier: MIT
#include "ApplicationListing.h"

#include "DesktopEntry.h"
#include "DesktopEntryLink.h"
#include "ProgramSearch.h"
#include "ApplicationPlaces.h"

#include <QFile>
#include <QFileSystemModel>

#include <optional>

ApplicationListing::ApplicationListing(QObject* parent) : QSortFilterProxyModel(parent), Desktops(CurrentDesktops())
{
    Collator.setNumericMode(true);
}

void ApplicationListing::SetListsApplications(bool lists)
{
    if (ListsApplications == lists)
        return;
    ListsApplications = lists;
    invalidate();
}

QString ApplicationListing::ShownName(const QModelIndex& sourceIndex) const
{
    const Listed& listed = ListedFile(FilePathAt(sourceIndex));
    return listed.Name.isEmpty() ? sourceModel()->data(sourceIndex).toString() : listed.Name;
}

QString ApplicationListing::FilePathAt(const QModelIndex& sourceIndex) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    return files ? files->filePath(sourceIndex) : QString();
}

const ApplicationListing::Listed& ApplicationListing::ListedFile(const QString& path) const
{
    const auto found = Seen.constFind(path);
    if (found != Seen.constEnd())
        return *found;
    Listed listed;
    const std::string file = QFile::encodeName(path).toStdString();
    if (IsDesktopEntryLink(file)) {
        if (const std::optional<DesktopEntry> entry = ReadDesktopEntry(file)) {
            listed.IsEntry = true;
            listed.Shown = IsListedOn(*entry, Desktops, FindExecutable);
            if (entry->Name && !entry->Name->empty())
                listed.Name = QString::fromStdString(*entry->Name);
        }
    }
    return *Seen.insert(path, listed);
}

// Only the name column shows the Name; the others keep the file's size, kind and date.
QVariant ApplicationListing::data(const QModelIndex& index, int role) const
{
    if (ListsApplications && role == Qt::DisplayRole && index.column() == 0)
        return ShownName(mapToSource(index));
    return QSortFilterProxyModel::data(index, role);
}

// Folders first, as the file system model sorts on its own, then by the
// names the user reads: "道具" sorts where its letters put it, whatever its
// entry's file is called.
bool ApplicationListing::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files || left.column() != 0)
        return QSortFilterProxyModel::lessThan(left, right);
    const bool leftIsFolder = files->isDir(left);
    if (leftIsFolder != files->isDir(right))
        return leftIsFolder;
    if (ListsApplications) {
        const int order = Collator.compare(ShownName(left), ShownName(right));
        if (order != 0)
            return order < 0;
    }
    return Collator.compare(files->fileName(left), files->fileName(right)) < 0;
}

bool ApplicationListing::filterAcceptsRow(int row, const QModelIndex& parent) const
{
    if (!ListsApplications)
        return true;
    const QModelIndex index = sourceModel()->index(row, 0, parent);
    return ListedFile(FilePathAt(index)).Shown;
}
