#pragma once

#include "LauncherData.h"

#include <QApplication>

#include <cstddef>
#include <string>

class PanelSignals;

// The one application object: runs the panel modally for the life of the
// process and carries the routines the panel reaches through it.
class PanelApp : public QApplication {
public:
    // Must run before the QApplication is made: the platform is chosen then.
    static void ChooseWindowSystem();

    PanelApp(int& argc, char** argv);

    // Makes the real services, runs the panel until it ends itself and
    // destroys it; `programSignals` reach the panel meanwhile. Always false:
    // nothing is left to run afterwards.
    bool InitInstance(PanelSignals& programSignals);
    // How the process ends: refused when another display holds the panel.
    int ExitStatus() const { return StartStatus; }

    static void PumpMessages();
    static std::string GetModuleFolder();
    static ColorRef ParseColor(const char* text);
    static void FormatColor(char* buffer, std::size_t size, ColorRef color);

private:
    int StartStatus = 0;
};
