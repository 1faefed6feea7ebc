// Starts links through the launcher for the differential test of desktop
// entries and command lines. Reads requests from stdin, each four fields
// ended by NUL bytes: the folder to start in, the record file the started
// program is to write (KESTRAPAD_RECORD), the PATH to search and the link
// (UTF-8). Answers each with a line: "1" when started, "0" when refused.
#include "Cp932.h"
#include "LocalProcessLauncher.h"
#include "WindowSystem.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

constexpr const char kRecordVariable[] = "KESTRAPAD_RECORD";

bool ReadField(std::string& field)
{
    return static_cast<bool>(std::getline(std::cin, field, '\0'));
}

bool LaunchIn(const std::string& folder, const std::string& link)
{
    QByteArray cp932;
    if (chdir(folder.c_str()) != 0 || !Cp932::FromQString(QString::fromStdString(link), cp932))
        return false;
    LocalProcessLauncher launcher(DisplayWindowSystem());
    return launcher.Launch(cp932.constData()).Started;
}

}  // namespace

int main()
{
    std::string folder, record, path, link;
    while (ReadField(folder) && ReadField(record) && ReadField(path) && ReadField(link)) {
        setenv(kRecordVariable, record.c_str(), 1);
        setenv("PATH", path.c_str(), 1);
        std::cout << (LaunchIn(folder, link) ? "1" : "0") << std::endl;
    }
    return 0;
}
