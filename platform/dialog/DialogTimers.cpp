// SPDX-License-Identifier: MIT
#include "Dialog.h"

#include "DialogPrivate.h"

#include <QAbstractEventDispatcher>
#include <QTimerEvent>

// Precise: Qt's default coarse timer may fire up to 5 % of its period early
// or late, which would put a clock aimed at a second boundary off by 50 ms.
void Dialog::SetTimer(int id, int milliseconds)
{
    d->Timers[id].start(milliseconds, Qt::PreciseTimer, this);
}

void Dialog::KillTimer(int id)
{
    const auto found = d->Timers.find(id);
    if (found != d->Timers.end())
        found->second.stop();
}

int Dialog::TimerRemaining(int id) const
{
    const auto found = d->Timers.find(id);
    if (found == d->Timers.end() || !found->second.isActive())
        return -1;
    return QAbstractEventDispatcher::instance()->remainingTime(found->second.timerId());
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
