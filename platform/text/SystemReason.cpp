// SPDX-License-Identifier: MIT
#include "SystemReason.h"

#include <cerrno>
#include <cstring>

namespace {

struct KnownError {
    int Number;
    const char* Japanese;
};

// The failures a save or a read meets; glibc's strerror gives their words.
constexpr KnownError kKnownErrors[] = {
    {EACCES, "アクセスが許可されていません"},
    {EPERM, "この操作は許可されていません"},
    {EISDIR, "同じ名前のフォルダーがあります"},
    {ENOENT, "ファイルまたはフォルダーがありません"},
    {ENOTDIR, "パスの途中がフォルダーではありません"},
    {ENOSPC, "ディスクに空きがありません"},
    {EDQUOT, "ディスクの使用量の制限を超えました"},
    {EROFS, "読み取り専用の場所です"},
    {EIO, "読み書きの途中でエラーが起きました"},
    {ENAMETOOLONG, "パスが長すぎます"},
    {ELOOP, "シンボリックリンクをたどれません"},
    {EBUSY, "使用中です"},
    {ETXTBSY, "使用中です"},
    {EMFILE, "開いているファイルが多すぎます"},
    {ENFILE, "開いているファイルが多すぎます"},
    {EFBIG, "ファイルが大きすぎます"},
    {EEXIST, "同じ名前のものがすでにあります"},
};
// The files' layer's own words for a path that names a folder, a device or a FIFO.
constexpr char kNotRegularFile[] = "not a regular file";
constexpr char kNotRegularFileJapanese[] = "通常のファイルではありません";
constexpr char kUnknownJapanese[] = "システムがエラーを報告しました";

bool IsAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return false;
    }
    return true;
}

QString JapaneseFor(const QString& systemWords)
{
    if (systemWords == QLatin1String(kNotRegularFile))
        return QString::fromUtf8(kNotRegularFileJapanese);
    for (const KnownError& known : kKnownErrors) {
        if (systemWords == QString::fromLocal8Bit(std::strerror(known.Number)))
            return QString::fromUtf8(known.Japanese);
    }
    return QString::fromUtf8(kUnknownJapanese);
}

}  // namespace

QString ExplainFileFailure(const std::string& reason, const QString& shownPath)
{
    QString words = QString::fromLocal8Bit(reason);
    QString otherPath;
    const QString prefix = shownPath + QStringLiteral(": ");
    if (!shownPath.isEmpty() && words.startsWith(prefix)) {
        words.remove(0, prefix.size());
    } else if (words.startsWith(QLatin1Char('/'))) {
        // Another file than the one named (a link's target): it keeps its name.
        const int separator = words.lastIndexOf(QStringLiteral(": "));
        if (separator > 0) {
            otherPath = words.left(separator);
            words.remove(0, separator + 2);
        }
    }
    QString explained = IsAscii(words) ? JapaneseFor(words) + QStringLiteral("（") + words + QStringLiteral("）") : words;
    return otherPath.isEmpty() ? explained : otherPath + QStringLiteral("\n") + explained;
}
