// SPDX-License-Identifier: MIT
#include "FileLog.h"

#include "Cp932.h"
#include "FileReport.h"

#include <QFile>

// Debug messages, so that the category is silent by default.
Q_LOGGING_CATEGORY(FilesLog, kFilesLogCategory, QtInfoMsg)

namespace {

class LoggedFileReport final : public FileReport {
public:
    bool IsWanted() const override { return FilesLog().isDebugEnabled(); }

    void Dropped(const std::string& path, int line, const std::string& reason) override
    {
        const QString file = QFile::decodeName(QByteArray::fromStdString(path));
        const QString where = line == kWholeFile ? file : file + QLatin1Char(':') + QString::number(line);
        qCDebug(FilesLog).noquote() << where + QStringLiteral(": ") + Cp932::ToQString(reason.c_str());
    }
};

}  // namespace

void LogFileDrops()
{
    static LoggedFileReport report;
    SetFileReport(&report);
}
