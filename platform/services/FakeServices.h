// SPDX-License-Identifier: MIT
#pragma once

#include "ProgramName.h"
#include "Services.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <string>
#include <vector>

// Fakes of the services, for tests: they record what they were asked and
// answer from scripts that the test fills in beforehand.

class FakeLauncher : public ProcessLauncher {
public:
    LaunchResult Launch(const char* cp932CommandLine) override
    {
        // Recorded before the result is chosen, so a launch scripted to fail is seen too.
        CommandLines.emplace_back(cp932CommandLine);
        return Succeeds ? LaunchResult{true, QString()} : LaunchResult{false, FailureReason};
    }
    LaunchResult Open(const char* cp932CommandLine, const QStringList& files) override
    {
        // Kept apart from CommandLines: a test that counts launches does not see openings there.
        Opened.push_back({cp932CommandLine, files});
        return Succeeds ? LaunchResult{true, QString()} : LaunchResult{false, FailureReason};
    }
    struct Opening {
        std::string CommandLine;
        QStringList Files;
    };
    std::vector<std::string> CommandLines;
    std::vector<Opening> Opened;
    // Read at each call by both Launch and Open, so a test can change the outcome between two
    // calls.
    bool Succeeds = true;
    QString FailureReason = QStringLiteral("not started");
};

// Answers at once, unless told to hold the answer until Answer() is called.
class FakeSessionControl : public SessionControl {
public:
    void RequestEnd(SessionEnd how, SessionControl::Answer answer) override
    {
        Requests.push_back(how);
        // Stored before HoldsAnswer is looked at, because Answer() works only from Pending. A
        // request made while an answer is held takes its place, and the earlier one is not called.
        Pending = std::move(answer);
        if (!HoldsAnswer)
            Answer();
    }
    void Answer()
    {
        if (!Pending)
            return;
        // Pending is emptied before the call, so an answer that itself makes a new request can
        // store the next one without it being wiped afterwards. The explicit null is needed
        // because a moved-from object need not be empty.
        const SessionControl::Answer answer = std::move(Pending);
        Pending = nullptr;
        // Refuses and RefusalReason are read now, not at the request, so a test holding the answer
        // can still decide it.
        answer(!Refuses, Refuses ? RefusalReason : QString());
    }
    std::vector<SessionEnd> Requests;
    bool Refuses = false;
    bool HoldsAnswer = false;
    QString RefusalReason = QStringLiteral("refused");
    SessionControl::Answer Pending;
};

// The requests log what they were given, then take the front of their own script, so the logs show
// a request even when its script has run out. The parent widgets are ignored.
class FakeCommonDialogs : public CommonDialogs {
public:
    struct FileRequest {
        QString DefaultExtension, InitialName, Filter, CurrentPath;
    };

    // A refused answer is reported and the dialog stays open: the next answer is the user's next choice.
    std::optional<QString> OpenFile(QWidget*, const QString& defaultExtension, const QString& initialName,
                                    const QString& filter, const QString& currentPath = QString(),
                                    const PathRefusal& refusal = PathRefusal()) override
    {
        // One record for each dialog opened, however many answers the loop below uses up.
        FileRequests.push_back({defaultExtension, initialName, filter, currentPath});
        // Ends because each pass takes an answer and an empty script counts as cancelled. With
        // answers "a" and "b" and only "a" refused, Errors gains one line and "b" is returned.
        for (;;) {
            std::optional<QString> answer = Next(FileAnswers);
            // An empty reason means accepted. A cancelled dialog or a missing refusal check gives
            // one as well, so the answer is returned as it is.
            const QString why = answer && refusal ? refusal(*answer) : QString();
            if (why.isEmpty())
                return answer;
            ReportError(nullptr, kProgramName, why);
        }
    }
    std::optional<ColorRef> ChooseColor(QWidget*, ColorRef initial) override
    {
        ColorInitials.push_back(initial);
        return Next(ColorAnswers);
    }
    std::optional<FontChoice> ChooseFont(QWidget*, const FontChoice& current) override
    {
        ++FontRequests;
        FontInitials.push_back(current);
        return Next(FontAnswers);
    }
    bool AskYesNo(QWidget*, const QString& caption, const QString& question) override
    {
        Questions.push_back(question);
        QuestionCaptions.push_back(caption);
        // Both an empty script and a scripted cancel come out as No.
        return YesNoAnswers.empty() ? false : Next(YesNoAnswers).value_or(false);
    }
    void ReportError(QWidget*, const QString& caption, const QString& message) override
    {
        // Joined as "caption: message", so a test compares one text for each error, including
        // those OpenFile reports.
        Errors.push_back(caption + QStringLiteral(": ") + message);
    }

    // Scripts: each request takes the front answer; an empty script or an
    // empty optional means the user cancelled.
    std::deque<std::optional<QString>> FileAnswers;
    std::deque<std::optional<ColorRef>> ColorAnswers;
    std::deque<std::optional<FontChoice>> FontAnswers;
    std::deque<std::optional<bool>> YesNoAnswers;

    std::vector<FileRequest> FileRequests;
    std::vector<ColorRef> ColorInitials;
    int FontRequests = 0;
    std::vector<FontChoice> FontInitials;
    QStringList Questions;
    QStringList QuestionCaptions;
    QStringList Errors;

private:
    template <typename T>
    static std::optional<T> Next(std::deque<std::optional<T>>& script)
    {
        if (script.empty())
            return std::nullopt;
        std::optional<T> answer;
        // The swap takes the answer out without copying it, leaving an empty optional for
        // pop_front to drop.
        answer.swap(script.front());
        script.pop_front();
        return answer;
    }
};

class FakeClock : public Clock {
public:
    std::tm LocalNow() const override { return Now; }
    std::chrono::system_clock::time_point WallTime() const override { return Wall; }
    // Independent of Wall: setting one does not move the other. The zeroed default has day of the
    // month 0, which is no valid date, so a test that depends on the date must fill it in.
    std::tm Now{};
    std::chrono::system_clock::time_point Wall{};
};

class FakeHelpViewer : public HelpViewer {
public:
    void Quit(const QString& helpFile) override { Calls << QStringLiteral("quit:") + helpFile; }
    void ShowContents(QWidget* owner, const QString& helpFile) override
    {
        Calls << QStringLiteral("show:") + helpFile;
        Owners << owner;
    }
    // Both kinds of call share this list, with a prefix to tell them apart, so a test can check
    // their order.
    QStringList Calls;
    // Filled by ShowContents only, so its positions do not match those in Calls once Quit has been
    // called.
    QList<QWidget*> Owners;
};

// All fakes in one place, and the Services that hand them out.
struct FakeServiceSet {
    FakeLauncher Launcher;
    FakeSessionControl Session;
    FakeCommonDialogs Dialogs;
    FakeClock Time;
    FakeHelpViewer Help;

    Services Make(const std::string& folder, const std::string& launchFolder = {})
    {
        // `folder` fills the first two program folders alike; only the third can differ, and it is
        // empty unless given.
        return Services{Launcher, Session, Dialogs, Time, Help, ProgramFolders{folder, folder, launchFolder}};
    }
};
