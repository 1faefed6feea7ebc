// SPDX-License-Identifier: MIT
#include "StartFolder.h"

#include "Cp932.h"
#include "FolderPart.h"
#include "LaunchFolder.h"
#include "LinkProgram.h"
#include "ModuleFolder.h"

#include <optional>

namespace {

bool NamesDesktopEntry(const char* cp932Link)
{
    const std::optional<LinkProgram> program = FindLinkProgram(Cp932::ToLocal(cp932Link).toStdString());
    return program && program->IsDesktopEntry;
}

}  // namespace

void EnterStartFolder(const char* cp932Link, const std::string& launchFolder)
{
    char folder[kPathSize];
    if (NamesDesktopEntry(cp932Link) || !FolderPart(cp932Link, folder) || !ChangeDirectory(folder))
        EnterFolder(launchFolder);
}
