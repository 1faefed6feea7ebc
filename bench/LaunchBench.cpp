// SPDX-License-Identifier: MIT
// From the click on an icon (the panel's command for it) to the first
// instruction of the started program, against a bare posix_spawn of the
// same program. The program writes CLOCK_MONOTONIC at its start to a file.
#include "BenchPanel.h"
#include "ControlIds.h"
#include "LocalProcessLauncher.h"
#include "WindowSystem.h"
#include "PanelProbe.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

// Times 40 launches through the panel and then 40 direct spawns of the same program, and prints
// the median of each in microseconds. A run deletes the stamp file, reads the clock, starts the
// program and waits in AwaitStamp for the program's own clock reading; the difference is one
// sample. Both routes use the same stamp file, so they run one after the other. A run without a
// usable stamp adds no sample, and main returns 1 unless both routes delivered all 40.
extern char** environ;

namespace {

constexpr int kRuns = 40;
constexpr int kStartTimeoutMs = 5000;

#ifndef KESTRAPAD_STAMP_PROGRAM
#error "KESTRAPAD_STAMP_PROGRAM names the program that records its start"
#endif

// The started program reads this same monotonic clock, which all processes on the machine share,
// so the two readings can be subtracted.
long long NowNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The start time the program wrote, once it has written it; -1 on time-out.
long long AwaitStamp(const QString& path)
{
    long long stamp = -1;
    // qWaitFor keeps processing Qt events between attempts, so the panel stays live while the file
    // is polled.
    const bool written = QTest::qWaitFor([&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = file.readAll();
        // The newline is the last character the program writes, so text without it is an
        // unfinished stamp and is read again.
        if (!text.endsWith('\n'))
            return false;
        stamp = text.trimmed().toLongLong();
        return true;
    }, kStartTimeoutMs);
    return written ? stamp : -1;
}

double MedianMicroseconds(std::vector<long long> nanoseconds)
{
    std::sort(nanoseconds.begin(), nanoseconds.end());
    // An even count takes the upper of the two middle values: 40 samples give index 20, the 21st.
    return nanoseconds.empty() ? -1.0 : nanoseconds[nanoseconds.size() / 2] / 1000.0;
}

std::vector<long long> ThroughPanel(BenchPanel& bench, const QString& stampPath)
{
    const QByteArray link = QByteArray(KESTRAPAD_STAMP_PROGRAM) + ' ' + stampPath.toLocal8Bit();
    MenuEntry& entry = PanelProbe::Entry(bench.Panel(), 0, 0);
    entry.Flag = 1;
    std::snprintf(entry.Name, sizeof entry.Name, "stamp");
    std::snprintf(entry.Link, sizeof entry.Link, "%s", link.constData());
    PanelProbe::ReleaseOnTab(bench.Panel(), 0);

    std::vector<long long> delays;
    for (int run = 0; run < kRuns; ++run) {
        // The program appends, so a file left from the previous run could end AwaitStamp at once
        // with an old time.
        QFile::remove(stampPath);
        const long long clicked = NowNanoseconds();
        PanelProbe::Command(bench.Panel(), IDC_ICON_FIRST);
        const long long started = AwaitStamp(stampPath);
        if (started > 0)
            delays.push_back(started - clicked);
    }
    return delays;
}

std::vector<long long> BareSpawn(const QString& stampPath)
{
    const QByteArray path = stampPath.toLocal8Bit();
    std::vector<long long> delays;
    for (int run = 0; run < kRuns; ++run) {
        QFile::remove(stampPath);
        char program[] = KESTRAPAD_STAMP_PROGRAM;
        char* argv[] = {program, const_cast<char*>(path.constData()), nullptr};
        pid_t pid = 0;
        const long long spawned = NowNanoseconds();
        if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
            continue;
        const long long started = AwaitStamp(stampPath);
        waitpid(pid, nullptr, 0);
        if (started > 0)
            delays.push_back(started - spawned);
    }
    return delays;
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    LocalProcessLauncher launcher(DisplayWindowSystem());
    BenchPanel bench(&launcher);
    if (!bench.Start()) {
        std::fprintf(stderr, "the panel did not paint\n");
        return 1;
    }
    const QString stampPath = bench.Folder().filePath(QStringLiteral("started"));
    const std::vector<long long> panel = ThroughPanel(bench, stampPath);
    const std::vector<long long> bare = BareSpawn(stampPath);
    std::printf("launch-runs %zu %zu\n", panel.size(), bare.size());
    std::printf("launch-panel-us %.1f\n", MedianMicroseconds(panel));
    std::printf("launch-spawn-us %.1f\n", MedianMicroseconds(bare));
    return panel.size() == kRuns && bare.size() == kRuns ? 0 : 1;
}
