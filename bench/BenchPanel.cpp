// SPDX-License-Identifier: MIT
#include "BenchPanel.h"

#include "PanelProcessState.h"
#include "SystemColors.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cstdio>
#include <ctime>
#include <unistd.h>

#ifndef KESTRAPAD_DEFAULT_BMP
#error "KESTRAPAD_DEFAULT_BMP names the program's default background"
#endif

// Sets up a panel in a temporary folder for measuring, and reads this process's memory use. The
// constructor fixes the palette, process state, working folder and clock before it gathers the
// services; Start then builds the window on them and waits for its first paint. Process state is
// reset at both ends, so that one panel leaves none of it to the next.
BenchPanel::BenchPanel(ProcessLauncher* launcher)
{
    UseFixedTestPalette();
    ResetPanelProcessState();
    QDir::setCurrent(Directory.path());
    QFile::copy(QStringLiteral(KESTRAPAD_DEFAULT_BMP), Directory.filePath(QStringLiteral("Default.bmp")));
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &Fakes.Time.Now);
    const std::string folder = Directory.path().toStdString() + "/";
    ProcessLauncher& chosen = launcher != nullptr ? *launcher : Fakes.Launcher;
    Env = std::make_unique<Services>(
        Services{chosen, Fakes.Session, Fakes.Dialogs, Fakes.Time, Fakes.Help, ProgramFolders{folder, folder, folder}});
}

BenchPanel::~BenchPanel()
{
    // The window goes first, while the services it was given still exist and before the process
    // state is reset.
    Window.reset();
    ResetPanelProcessState();
}

bool BenchPanel::Start()
{
    Window = std::make_unique<PanelWindow>(*Env);
    Window->Create();
    // The first paint is posted by the show; the dark separator tells it ran.
    return QTest::qWaitFor([this] {
        // The width is tested first, so that no pixel is read from an image not yet at full size.
        const QImage& image = Window->Surface().Image();
        return image.width() == kNormalWidth &&
               image.pixel(kDarkSeparatorX, kPanelHeight / 2) == GetSysColor(SysColor::DarkShadow3D).rgb();
    });
}

long ResidentKib()
{
    long pages = 0;
    long resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return -1;
    const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
    std::fclose(statm);
    // The second field of statm counts pages: with 4096-byte pages, 1000 resident pages give 1000
    // * 4 = 4000 KiB.
    return read ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}
