#pragma once

#include <QApplication>

#include <string>

// The one application object: runs the panel modally for the life of the
// process.
class PanelApp : public QApplication {
public:
    // Must run before the QApplication is made: the platform is chosen then.
    static void ChooseWindowSystem();

    PanelApp(int& argc, char** argv);

    // Makes the real services, runs the panel until it ends itself and
    // destroys it. Always false: nothing is left to run afterwards.
    bool InitInstance();

    static std::string GetModuleFolder();
};
