// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>

#include <string>

class PanelSignals;

// The one application object: runs the panel modally for the life of the
// process.
class PanelApp : public QApplication {
public:
    // Must run before the QApplication is made: the platform is chosen then.
    static void ChooseWindowSystem();

    PanelApp(int& argc, char** argv);

    // Makes the real services, runs the panel until it ends itself and
    // destroys it; `programSignals` reach the panel meanwhile. Always false:
    // nothing is left to run afterwards.
    bool InitInstance(PanelSignals& programSignals);
    // The process's exit status once InitInstance has returned: 0, or 1
    // for a start refused (kExitUnguarded: no lock could be taken; or the
    // running panel is on another display or did not answer).
    int ExitStatus() const { return Status; }

    static std::string GetModuleFolder();

private:
    int Status = 0;
};

constexpr int kExitUnguarded = 1;
