// SPDX-License-Identifier: MIT
#include "ProgramRegistration.h"

#include "Cp932.h"
#include "DesktopEntry.h"
#include "DesktopEntryLink.h"
#include "FixedText.h"
#include "LauncherData.h"
#include "LinkProgram.h"
#include "ProgramSearch.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

const QString kUnholdableMessage =
    QStringLiteral("「%1」には使えない文字「%2」が含まれているため、登録できません。");
const QString kUnkeepableMessage =
    QStringLiteral("このファイルのパスには使えない文字（%1）が含まれているため、登録できません。\n%2");
constexpr char16_t kFullWidthComma = 0xFF0C;
const QString kTooLongMessage = QStringLiteral("このファイルのパスは長すぎるため、登録できません（%1 バイトまで）。\n%2");

std::optional<DesktopEntry> StartableEntry(const std::string& file)
{
    if (!IsDesktopEntryLink(file))
        return std::nullopt;
    std::optional<DesktopEntry> entry = ReadDesktopEntry(file);
    if (!entry || !EntryCommand(*entry, FindExecutable))
        return std::nullopt;
    return entry;
}

// The first character of `text` that code page 932 cannot hold, whole
// (a surrogate pair is one character).
QString FirstUnholdable(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (!Cp932::CanHold(character))
            return character;
        i += length - 1;
    }
    return QString();
}

bool IsControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

// Menu.dat and Kestrapad.ini are lines of text, Menu.dat's lines fields
// parted by commas: a line break in a name or link would start another
// entry, a comma in a name would move the link into another field.
QString KeepableName(QString name)
{
    for (QChar& c : name) {
        if (IsControl(c))
            c = QLatin1Char(' ');
        else if (c == QLatin1Char(','))
            c = QChar(kFullWidthComma);
    }
    return name;
}

// The first character of `path` a link cannot keep, as U+XXXX; empty for none.
QString FirstUnkeepable(const QString& path)
{
    for (const QChar c : path) {
        if (IsControl(c) || c == QLatin1Char(','))
            return QStringLiteral("U+%1").arg(QString::number(c.unicode(), 16).toUpper(), 4, QLatin1Char('0'));
    }
    return QString();
}

// A link is split into words when started: a path that would not come back
// whole as the program (quotes, backslashes, or a shorter prefix naming
// another program) is written in single quotes.
QString LinkFor(const QString& path)
{
    const std::string local = QFile::encodeName(path).toStdString();
    const std::optional<LinkProgram> program = FindLinkProgram(local);
    if (program && program->Name == local && program->Arguments.empty())
        return path;
    QString quoted = path;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

ProgramRegistration Refused(RegistrationRefusal why, const QString& reason = QString())
{
    ProgramRegistration refused;
    refused.Refusal = why;
    refused.Reason = reason;
    return refused;
}

}  // namespace

bool IsRegistrableProgram(const QString& path)
{
    const std::string file = QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
    return StartableEntry(file).has_value() || (!IsDesktopEntryLink(file) && IsExecutableFile(file));
}

ProgramRegistration RegistrationOf(const QString& path)
{
    if (!IsRegistrableProgram(path))
        return Refused(RegistrationRefusal::NotAProgram);
    const QFileInfo info(path);
    const QString file = info.absoluteFilePath();
    QString name = info.fileName();
    if (const std::optional<DesktopEntry> entry = StartableEntry(QFile::encodeName(file).toStdString())) {
        if (entry->Name && !entry->Name->empty())
            name = QString::fromStdString(*entry->Name);
        else
            name = info.completeBaseName();
    }

    name = KeepableName(name);
    const QString unkeepable = FirstUnkeepable(file);
    if (!unkeepable.isEmpty())
        return Refused(RegistrationRefusal::UnkeepableCharacter, kUnkeepableMessage.arg(unkeepable, file));
    const QString link = LinkFor(file);
    QByteArray nameBytes;
    QByteArray linkBytes;
    for (const QString& text : {name, link}) {
        if (!Cp932::CanHold(text))
            return Refused(RegistrationRefusal::UnholdableCharacter, kUnholdableMessage.arg(text, FirstUnholdable(text)));
    }
    Cp932::FromQString(name, nameBytes);
    Cp932::FromQString(link, linkBytes);
    if (static_cast<std::size_t>(linkBytes.size()) >= kLinkSize)
        return Refused(RegistrationRefusal::PathTooLong, kTooLongMessage.arg(QString::number(kLinkSize - 1), file));

    ProgramRegistration registration;
    char cut[kEntryNameSize];
    CopyText(cut, sizeof cut, nameBytes.constData(), static_cast<std::size_t>(nameBytes.size()));
    registration.Name = cut;
    registration.Link = linkBytes.toStdString();
    return registration;
}
