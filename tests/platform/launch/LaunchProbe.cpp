// SPDX-License-Identifier: MIT
// Starts links through the launcher for the differential test of desktop
// entries and command lines. Reads requests from stdin, each five fields
// ended by NUL bytes: the folder to start in, the record file the started
// program is to write (KESTRAPAD_RECORD), the PATH to search, the link
// (UTF-8) and "panel" when the panel's own folder step is to run first, the
// folder given being its launch folder. Answers each with a line: "1" when
// started, "0" when refused.
#include "Cp932.h"
#include "LocalProcessLauncher.h"
#include "StartFolder.h"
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
constexpr const char kPanelStep[] = "panel";

bool ReadField(std::string& field)
{
    return static_cast<bool>(std::getline(std::cin, field, '\0'));
}

bool LaunchIn(const std::string& folder, const std::string& link, bool panelStep)
{
    QByteArray cp932;
    if (chdir(folder.c_str()) != 0 || !Cp932::FromQString(QString::fromStdString(link), cp932))
        return false;
    if (panelStep)
        EnterStartFolder(cp932.constData(), folder + "/");
    LocalProcessLauncher launcher(DisplayWindowSystem());
    return launcher.Launch(cp932.constData()).Started;
}

}  // namespace

int main()
{
    std::string folder, record, path, link, step;
    while (ReadField(folder) && ReadField(record) && ReadField(path) && ReadField(link) && ReadField(step)) {
        setenv(kRecordVariable, record.c_str(), 1);
        setenv("PATH", path.c_str(), 1);
        std::cout << (LaunchIn(folder, link, step == kPanelStep) ? "1" : "0") << std::endl;
    }
    return 0;
}
