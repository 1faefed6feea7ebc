// SPDX-License-Identifier: MIT
#include "ApplicationPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// Turns the XDG environment variables into named folders, keeping only those that exist as
// directories. The variables are read afresh at each call and nothing is cached, so two calls can
// differ. The first-folder lookup builds the whole list and takes its head, so the order of the
// appends decides which folder a pick starts in.
constexpr char kApplicationsFolder[] = "/applications";
const QString kDefaultDataHome = QStringLiteral("/.local/share");
const QString kDefaultDataDirs = QStringLiteral("/usr/local/share/:/usr/share/");

// An unset or empty variable, or a relative path in it, counts as not given.
QString AbsoluteOr(const QString& value, const QString& fallback)
{
    return !value.isEmpty() && QDir::isAbsolutePath(value) ? value : fallback;
}

}  // namespace

QList<ApplicationPlace> ApplicationPlaces()
{
    QList<ApplicationPlace> places;
    const auto add = [&places](const QString& dataFolder, const QString& name) {
        // The default entries end in a slash: "/usr/share/" joins to "/usr/share//applications",
        // which cleanPath reduces to "/usr/share/applications".
        const QString folder = QDir::cleanPath(dataFolder + QLatin1String(kApplicationsFolder));
        if (QFileInfo(folder).isDir())
            places.append({folder, name});
    };
    const QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    // The defaults step in only for an unset or empty variable. One that holds nothing but
    // relative paths yields no system folder at all.
    for (const QString& folder : (dataDirs.isEmpty() ? kDefaultDataDirs : dataDirs).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            add(folder, kApplicationsPlaceName);
    add(AbsoluteOr(qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath() + kDefaultDataHome), kOwnApplicationsPlaceName);
    return places;
}

QString FirstApplicationFolder()
{
    const QList<ApplicationPlace> places = ApplicationPlaces();
    return places.isEmpty() ? QString() : places.first().Folder;
}

std::vector<std::string> CurrentDesktops()
{
    std::vector<std::string> desktops;
    for (const QString& name : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops.push_back(name.toStdString());
    return desktops;
}
