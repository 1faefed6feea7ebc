// SPDX-License-Identifier: MIT
#pragma once

#include "LauncherData.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

class QWidget;

// The outside world of the panel and the dialogs. app/ makes the real ones;
// tests hand in fakes (FakeServices.h, beside this header).

// What a launch came to: started, or why not, in Japanese with the
// system's words after it ("プログラムが見つかりません: No such file or directory").
struct LaunchResult {
    bool Started = false;
    QString Reason;
    explicit operator bool() const { return Started; }
};

// WinExec: starts a command line without any shell.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Splits `cp932CommandLine` into words as a shell would (quotes,
    // backslash escapes, no expansion), finds the program and starts it
    // detached in the current working directory; says why when it cannot.
    virtual LaunchResult Launch(const char* cp932CommandLine) = 0;
    // Starts the command line as Launch does with `files` (local paths)
    // handed to it: a desktop entry takes them in its %f %F %u %U as GLib
    // gives them (one start per file for %f and %u), any other program after
    // its words. Not started when nothing could start.
    virtual LaunchResult Open(const char* cp932CommandLine, const QStringList& files) = 0;
};

enum class SessionEnd { LogOff, PowerOff, Shutdown, Reboot };

// ExitWindowsEx, over D-Bus to systemd-logind.
class SessionControl {
public:
    // True once the request is accepted; false with the reason, in Japanese
    // followed by the system's own words, when refused or unreachable.
    using Answer = std::function<void(bool accepted, const QString& reason)>;

    virtual ~SessionControl() = default;
    // Asks for the end of the session and returns at once: `answer` runs
    // later on the GUI thread, never blocking it (an interactive request may
    // wait long for the user to answer a polkit agent).
    virtual void RequestEnd(SessionEnd how, Answer answer) = 0;
};

struct FontChoice {
    QString Face;
    int PointSizeTenths;  // 105 for 10.5 points
    int Weight;           // 400 normal, 700 bold, ...
    bool Italic;
};

// The common dialogs and message boxes, scriptable by tests.
// Why a path chosen in a file dialog cannot be taken; empty when it can.
using PathRefusal = std::function<QString(const QString& path)>;

class CommonDialogs {
public:
    virtual ~CommonDialogs() = default;
    // A file-open dialog; `filter` in the Windows form "Desc (*.x)|*.x|All Files (*.*)|*.*||",
    // `currentPath` the text of the field it fills (the dialog starts in its folder).
    // Returns the chosen file's full path, or nothing when cancelled. A path
    // `refusal` refuses is not returned: the dialog says why and stays open.
    virtual std::optional<QString> OpenFile(QWidget* parent, const QString& defaultExtension,
                                            const QString& initialName, const QString& filter,
                                            const QString& currentPath = QString(),
                                            const PathRefusal& refusal = PathRefusal()) = 0;
    virtual std::optional<ColorRef> ChooseColor(QWidget* parent, ColorRef initial) = 0;
    // The font dialog, open at `current`; confirmed without a change it gives `current` back.
    virtual std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& current) = 0;
    // MB_YESNO | MB_ICONQUESTION; true for Yes.
    virtual bool AskYesNo(QWidget* parent, const QString& caption, const QString& question) = 0;
    // The one path for errors the user must see.
    virtual void ReportError(QWidget* parent, const QString& caption, const QString& message) = 0;
};

// The time the clock shows.
class Clock {
public:
    virtual ~Clock() = default;
    // The local time now, to the second.
    virtual std::tm LocalNow() const = 0;
    // The wall-clock time now, finer than a second: where the next second begins.
    virtual std::chrono::system_clock::time_point WallTime() const = 0;
};

// WinHelpA in the place of Windows Help.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void Quit(const QString& helpFile) = 0;          // HELP_QUIT
    // HELP_FINDER; the window belongs to `owner`, so that the owner's modal run
    // does not block it.
    virtual void ShowContents(QWidget* owner, const QString& helpFile) = 0;
};

// Where things live; both folders end in "/".
struct ProgramFolders {
    std::string ProgramFolder;  // the running program's folder: help, pictures
    std::string DataFolder;     // the two data files: ProgramFolder, or the user's config folder
    std::string LaunchFolder;   // where programs start whose link names no folder
};

struct Services {
    ProcessLauncher& Launcher;
    SessionControl& Session;
    CommonDialogs& Dialogs;
    Clock& Time;
    HelpViewer& Help;
    ProgramFolders Folders;
};
