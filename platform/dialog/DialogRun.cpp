// SPDX-License-Identifier: MIT
#include "Dialog.h"

#include "DialogPrivate.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>

#include <utility>

namespace {

// What a DoModal refused while the same dialog's run is under way gives, as
// QDialog::exec and CDialog::DoModal give for a run that never started: no
// user's choice, and every caller acts on IDOK alone, so it changes nothing.
constexpr int kRunRefused = -1;

}  // namespace

int Dialog::DoModal()
{
    // The whole run, OnInitDialog and the show included: a second run would
    // reset the first one's phase and end, or hold it in a nested loop.
    if (d->Running) {
        qWarning("Dialog::DoModal: Recursive call detected");
        return kRunRefused;
    }
    d->Running = true;
    d->EarlyEnd.reset();
    if (!InitialiseOnce()) {
        d->Running = false;
        return *std::exchange(d->EarlyEnd, std::nullopt);
    }
    if (d->ModalState)
        Windows().ActivateModalOnBlockedClicks();
    // A handler may delete the dialog, or its owner, from inside the loop;
    // then nothing of it may be touched, and nothing it held was accepted.
    const QPointer<Dialog> alive(this);
    const QPointer<Dialog> owner(qobject_cast<Dialog*>(parentWidget()));
    const int result = d->ModalState ? exec() : RunOwnLoop();
    if (alive) {
        d->Phase = DialogPhase::Hidden;
        d->Running = false;
    }
    // The dialog covered part of its owner, which paints itself again as
    // it would on an expose.
    if (owner)
        owner->Invalidate();
    return alive ? result : IDCANCEL;
}

// QDialog::exec's loop without the modal window state it gives. Like that
// loop it also ends when the dialog is deleted.
int Dialog::RunOwnLoop()
{
    QEventLoop loop;
    const QMetaObject::Connection ended = connect(this, &QDialog::finished, &loop, &QEventLoop::exit);
    const QMetaObject::Connection deleted = connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    const QPointer<Dialog> alive(this);
    show();
    loop.exec(QEventLoop::DialogExec);
    if (!alive)
        return IDCANCEL;
    disconnect(ended);
    disconnect(deleted);
    return result();  // as exec gives it: the last EndDialog's, also one after the hiding
}

void Dialog::Create()
{
    d->EarlyEnd.reset();
    if (!InitialiseOnce())
        return;
    show();
    EndAskedEarly();
}

void Dialog::EndDialog(int result)
{
    setResult(result);
    switch (d->Phase) {
    case DialogPhase::Built:
    case DialogPhase::Hidden:
    case DialogPhase::Ending:
        return;
    case DialogPhase::Initialising:
    case DialogPhase::Opening:
        d->EarlyEnd = result;
        return;
    case DialogPhase::Open:
        d->Phase = DialogPhase::Ending;
        done(result);
        d->Phase = DialogPhase::Hidden;
        return;
    }
}

// Only EndDialog ends a dialog: Qt's own calls (a close, Escape) do nothing.
void Dialog::done(int result)
{
    if (d->Phase == DialogPhase::Ending)
        QDialog::done(result);
}

// False when OnInitDialog asked for the end: the window is then never shown.
bool Dialog::InitialiseOnce()
{
    if (d->Phase != DialogPhase::Built)
        return true;
    d->Phase = DialogPhase::Initialising;
    OnInitDialog();
    d->Phase = DialogPhase::Hidden;
    return !d->EarlyEnd;
}

void Dialog::BeginOpening()
{
    d->Phase = DialogPhase::Opening;
}

// An end asked while the window was being shown waits for it to be open:
// hidden inside its own show, the window would be mapped all the same, and
// exec would wait for an end that had already passed.
void Dialog::FinishOpening()
{
    d->Phase = DialogPhase::Open;
    if (d->EarlyEnd)
        QMetaObject::invokeMethod(this, [this] { EndAskedEarly(); }, Qt::QueuedConnection);
}

void Dialog::EndAskedEarly()
{
    if (d->EarlyEnd && d->Phase == DialogPhase::Open)
        EndDialog(*std::exchange(d->EarlyEnd, std::nullopt));
}
