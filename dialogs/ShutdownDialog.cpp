// SPDX-License-Identifier: MIT
#include "ShutdownDialog.h"

#include "ControlIds.h"
#include "ProgramName.h"
#include "ShutdownChoices.h"
#include "Templates.h"

#include <QPointer>

namespace {
const QString kEndFailedText = QStringLiteral("セッションを終了できませんでした。\n");
constexpr int kChoiceIds[] = {IDC_SHUTDOWN_LOGOFF, IDC_SHUTDOWN_POWEROFF, IDC_SHUTDOWN_SHUTDOWN, IDC_SHUTDOWN_REBOOT};
}  // namespace

ShutdownDialog::ShutdownDialog(CommonDialogs& dialogs, SessionControl& session, QWidget* parent)
    : Dialog(ShutdownTemplate(), parent), Dialogs(dialogs), Session(session)
{
}

void ShutdownDialog::OnCommand(int id)
{
    const ShutdownChoice* choice = FindShutdownChoice(id);
    if (!choice) {
        Dialog::OnCommand(id);
        return;
    }
    if (RequestPending || !Dialogs.AskYesNo(this, kProgramName, choice->Question))
        return;
    RequestEnd(choice->How);
}

// The answer may take long (a polkit agent asking for a password): meanwhile
// the dialog stays modal with its buttons disabled, and the panel's clock
// goes on ticking.
void ShutdownDialog::RequestEnd(SessionEnd how)
{
    RequestPending = true;
    EnableChoices(false);
    const QPointer<ShutdownDialog> self(this);
    Session.RequestEnd(how, [self](bool accepted, const QString& reason) {
        if (self)
            self->OnEndAnswered(accepted, reason);
    });
}

// A refused request is reported and the dialog stays open: ending with IDOK
// would end the program as if the session were ending.
void ShutdownDialog::OnEndAnswered(bool accepted, const QString& reason)
{
    RequestPending = false;
    if (accepted) {
        EndDialog(IDOK);
        return;
    }
    Dialogs.ReportError(this, kProgramName, kEndFailedText + reason);
    EnableChoices(true);
}

// The close box waits while a request is pending: its answer decides.
void ShutdownDialog::OnCancel()
{
    if (!RequestPending)
        Dialog::OnCancel();
}

void ShutdownDialog::EnableChoices(bool enabled)
{
    for (const int id : kChoiceIds)
        EnableItem(id, enabled);
}

bool ShutdownDialog::PreTranslateKey(const QKeyEvent&)
{
    return true;
}
