#include "ShutdownDialog.h"

#include "ProgramName.h"
#include "ShutdownChoices.h"
#include "Templates.h"


ShutdownDialog::ShutdownDialog(CommonDialogs& dialogs, SessionControl& session, QWidget* parent)
    : Dialog(ShutdownTemplate(), parent), Dialogs(dialogs), Session(session)
{
}

// A refused request is reported and the dialog stays open: ending with IDOK
// would end the program as if the session were ending.
void ShutdownDialog::OnCommand(int id)
{
    const ShutdownChoice* choice = FindShutdownChoice(id);
    if (!choice) {
        Dialog::OnCommand(id);
        return;
    }
    const QString& caption = kProgramName;
    if (!Dialogs.AskYesNo(this, caption, choice->Question))
        return;
    QString reason;
    if (Session.RequestEnd(choice->How, reason))
        EndDialog(IDOK);
    else
        Dialogs.ReportError(this, caption, QStringLiteral("セッションを終了できませんでした。\n") + reason);
}

bool ShutdownDialog::PreTranslateKey(const QKeyEvent&)
{
    return true;
}
