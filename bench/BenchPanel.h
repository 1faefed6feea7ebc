// SPDX-License-Identifier: MIT
#pragma once

#include "FakeServices.h"
#include "PanelWindow.h"

#include <QTemporaryDir>

#include <memory>

// A real panel, shown offscreen, on a fresh program folder that holds the
// program's own default background. Launches go to `launcher`; every other
// service is a fake, so nothing else leaves the process.
class BenchPanel {
public:
    explicit BenchPanel(ProcessLauncher* launcher = nullptr);
    ~BenchPanel();

    // True once the first paint has filled the retained surface.
    bool Start();
    PanelWindow& Panel() { return *Window; }
    const QTemporaryDir& Folder() const { return Directory; }

private:
    QTemporaryDir Directory;
    FakeServiceSet Fakes;
    std::unique_ptr<Services> Env;
    std::unique_ptr<PanelWindow> Window;
};

// Resident set size of this process, in kibibytes.
long ResidentKib();
