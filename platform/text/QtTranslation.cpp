// SPDX-License-Identifier: MIT
#include "QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
constexpr char kQtBaseJapanese[] = "qtbase_ja";
}  // namespace

bool InstallQtJapanese(QCoreApplication& application)
{
    // Dates and numbers in the stock dialogs follow the same language.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLatin1String(kQtBaseJapanese), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
