// SPDX-License-Identifier: MIT
#include "ApplicationListing.h"

#include "DesktopEntry.h"
#include "DesktopEntryLink.h"
#include "ProgramSearch.h"
#include "ApplicationPlaces.h"

#include <QFile>
#include <QFileSystemModel>

#include <optional>

ApplicationListing::ApplicationListing(QObject* parent) : QSortFilterProxyModel(parent), Desktops(CurrentDesktops()) {}

void ApplicationListing::SetListsApplications(bool lists)
{
    if (ListsApplications == lists)
        return;
    ListsApplications = lists;
    invalidate();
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
    if (ListsApplications && role == Qt::DisplayRole && index.column() == 0) {
        const Listed& listed = ListedFile(FilePathAt(mapToSource(index)));
        if (!listed.Name.isEmpty())
            return listed.Name;
    }
    return QSortFilterProxyModel::data(index, role);
}

bool ApplicationListing::filterAcceptsRow(int row, const QModelIndex& parent) const
{
    if (!ListsApplications)
        return true;
    const QModelIndex index = sourceModel()->index(row, 0, parent);
    return ListedFile(FilePathAt(index)).Shown;
}
