#include "Dialog.h"

#include "DialogPrivate.h"

#include <QEventLoop>
#include <QMetaObject>

#include <utility>

int Dialog::DoModal()
{
    d->EarlyEnd.reset();
    if (!InitialiseOnce())
        return *std::exchange(d->EarlyEnd, std::nullopt);
    if (d->ModalState)
        Windows().ActivateModalOnBlockedClicks();
    const int result = d->ModalState ? exec() : RunOwnLoop();
    d->Phase = DialogPhase::Hidden;
    // The dialog covered part of its owner, which paints itself again as
    // it would on an expose.
    if (auto* owner = qobject_cast<Dialog*>(parentWidget()))
        owner->Invalidate();
    return result;
}

// QDialog::exec's loop without the modal window state it gives.
int Dialog::RunOwnLoop()
{
    QEventLoop loop;
    const QMetaObject::Connection ended = connect(this, &QDialog::finished, &loop, &QEventLoop::exit);
    show();
    loop.exec(QEventLoop::DialogExec);
    disconnect(ended);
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
