// SPDX-License-Identifier: MIT
#include "DesktopEntryLink.h"

#include "DesktopEntry.h"

#include <cstring>
#include <strings.h>
#include <sys/stat.h>

// Compares the name's ending first, so stat runs only for names that match; a name that is nothing
// but the suffix is refused, and so is a path on which stat fails.
bool IsDesktopEntryLink(const std::string& path)
{
    const std::size_t suffixLength = std::strlen(kDesktopFileSuffix);
    const std::size_t slash = path.rfind('/');
    const std::size_t nameLength = slash == std::string::npos ? path.size() : path.size() - slash - 1;
    if (nameLength <= suffixLength || strcasecmp(path.c_str() + path.size() - suffixLength, kDesktopFileSuffix) != 0)
        return false;
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}
