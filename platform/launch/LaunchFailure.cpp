// SPDX-License-Identifier: MIT
#include "LaunchFailure.h"

#include "DesktopEntry.h"
#include "LinkProgram.h"
#include "ProgramSearch.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace {

QString Japanese(const char* text)
{
    return QString::fromUtf8(text);
}

QString WithSystemWords(const char* japanese, int error)
{
    return Japanese(japanese) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

// The name a link gives names a file that cannot run, or none at all.
QString WhyNameDoesNotRun(const std::string& name)
{
    struct stat info {};
    if (name.find('/') == std::string::npos || stat(name.c_str(), &info) != 0)
        return WithSystemWords(kNoProgram, ENOENT);
    if (S_ISDIR(info.st_mode))
        return WithSystemWords(kIsFolder, EISDIR);
    return WithSystemWords(kNotExecutable, EACCES);
}

// Follows the steps of EntryCommand to the one that refused the entry.
QString WhyEntryStartsNothing(const std::string& file)
{
    const std::optional<DesktopEntry> entry = ReadDesktopEntry(file);
    if (!entry || entry->Exec.empty())
        return Japanese(kBadDesktopEntry);
    if (entry->Type != kApplicationType)
        return Japanese(kNotApplication);
    if (!IsEntryAvailable(*entry, FindExecutable))
        return WithSystemWords(kNoProgram, ENOENT);
    const std::optional<std::vector<std::string>> arguments = ExecArguments(*entry);
    if (!arguments)
        return Japanese(kBadDesktopEntry);
    if (!FindExecutable(arguments->front()))
        return WhyNameDoesNotRun(arguments->front());
    return entry->Terminal ? Japanese(kNoTerminal) : Japanese(kBadDesktopEntry);
}

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

QString WhyLinkStartsNothing(const std::string& commandLine)
{
    const std::optional<LinkProgram> program = FindLinkProgram(commandLine);
    if (!program)
        return Japanese(kBadCommandLine);
    if (program->File.empty())
        return WhyNameDoesNotRun(program->Name);
    return WhyEntryStartsNothing(program->File);
}

// glibc gives a failed chdir and a failed exec the same way; the folder is
// looked at to tell them apart.
QString WhySpawnFailed(const ProgramCall& call, int error)
{
    if (!call.WorkDir.empty() && !IsFolder(call.WorkDir))
        return WithSystemWords(kNoWorkFolder, error);
    switch (error) {
    case ENOENT: return WithSystemWords(kNoProgram, error);
    case EACCES:
    case EPERM: return WithSystemWords(kNotExecutable, error);
    case ENOEXEC: return WithSystemWords(kNoExecFormat, error);
    case EISDIR: return WithSystemWords(kIsFolder, error);
    default: return WithSystemWords(kCannotStart, error);
    }
}
