/*
 * Moves the dialog with the pointer while the left button is held. PostSystemMove queues
 * StartMoveLoop, which grabs the mouse; move events then go through FollowPointer until a release,
 * or a move without the button, ends it.
 */
#include "Dialog.h"

#include "DialogPrivate.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMetaObject>
#include <QMouseEvent>

void Dialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    d->HavePress = true;
    d->PressGlobal = event->globalPosition().toPoint();
    OnLButtonDown(event->position().toPoint());
}

void Dialog::mouseMoveEvent(QMouseEvent* event)
{
    if (!d->Moving) {
        QDialog::mouseMoveEvent(event);
        return;
    }
    if (event->buttons() & Qt::LeftButton)
        FollowPointer(event->globalPosition().toPoint());
    else
        EndMoveLoop();  // the release went elsewhere (a lost grab)
}

void Dialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mouseReleaseEvent(event);
        return;
    }
    if (d->Moving) {
        // The last stretch is applied before the grab is dropped, and this release does not reach
        // OnLButtonUp.
        FollowPointer(event->globalPosition().toPoint());
        EndMoveLoop();
        return;
    }
    OnLButtonUp(event->position().toPoint());
}

void Dialog::PostSystemMove()
{
    QMetaObject::invokeMethod(this, [this] { StartMoveLoop(); }, Qt::QueuedConnection);
}

void Dialog::StartMoveLoop()
{
    // The call was queued, so the button may be up again by now.
    if (d->Moving || !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    d->Moving = true;
    // Starting from the press keeps the distance the pointer has covered since then.
    d->MovePointer = d->HavePress ? d->PressGlobal : QCursor::pos();
    d->MoveRect = WindowRect();
    grabMouse();
}

void Dialog::FollowPointer(const QPoint& global)
{
    if (global == d->MovePointer)
        return;
    QRect proposed = d->MoveRect.translated(global - d->MovePointer);
    OnMoving(proposed);
    if (proposed.size() == d->MoveRect.size())
        move(proposed.topLeft());
    else
        MoveWindow(proposed, false);
    // The next step builds on the rectangle as OnMoving left it, not on the pointer's total
    // travel.
    d->MoveRect = proposed;
    d->MovePointer = global;
}

void Dialog::EndMoveLoop()
{
    d->Moving = false;
    releaseMouse();
}
