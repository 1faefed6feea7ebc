// SPDX-License-Identifier: MIT
#pragma once

#include <QCollator>
#include <QHash>
#include <QSortFilterProxyModel>
#include <QString>

#include <string>
#include <vector>

// The file dialog's listing with the installed applications shown as the
// desktops' menus show them: a desktop entry by its Name in the user's
// language, and the entries the menus hide (NoDisplay, Hidden, a TryExec
// that is not there, OnlyShowIn and NotShowIn for the current desktop) left
// out. A file that is no readable entry is listed as any other file. Over a
// QFileSystemModel; the file name stays in its FileNameRole. Sorted by the
// name shown, folders first.
class ApplicationListing : public QSortFilterProxyModel {
public:
    explicit ApplicationListing(QObject* parent = nullptr);

    // Off: every row as the file system model gives it.
    void SetListsApplications(bool lists);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    QString FilePathAt(const QModelIndex& sourceIndex) const;

private:
    struct Listed {
        bool IsEntry = false;
        bool Shown = true;
        QString Name;
    };
    const Listed& ListedFile(const QString& path) const;
    QString ShownName(const QModelIndex& sourceIndex) const;

    bool ListsApplications = true;
    std::vector<std::string> Desktops;
    QCollator Collator;
    mutable QHash<QString, Listed> Seen;  // by path: the menus read an entry once too
};
