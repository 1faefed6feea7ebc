/*
 * Maps the dialog's own timer ids to Qt timers: timerEvent finds the id whose timer fired and
 * calls OnTimer, leaving unknown timers to QDialog. Stopped timers keep their map entry.
 */
#include "Dialog.h"

#include "DialogPrivate.h"

#include <QTimerEvent>

void Dialog::SetTimer(int id, int milliseconds)
{
    d->Timers[id].start(milliseconds, this);
}

void Dialog::KillTimer(int id)
{
    const auto found = d->Timers.find(id);
    if (found != d->Timers.end())
        found->second.stop();
}

void Dialog::timerEvent(QTimerEvent* event)
{
    for (const auto& [id, timer] : d->Timers) {
        if (timer.timerId() == event->timerId()) {
            OnTimer(id);
            return;
        }
    }
    QDialog::timerEvent(event);
}
