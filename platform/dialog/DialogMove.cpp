// SPDX-License-Identifier: MIT
#include "Dialog.h"

#include "DialogPrivate.h"

#include <QApplication>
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
    d->InPressHandler = true;
    d->MoveRequested = false;
    OnLButtonDown(event->position().toPoint());
    d->InPressHandler = false;
    if (d->MoveRequested) {
        d->MoveRequested = false;
        StartMoveLoop();
    }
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
        FollowPointer(event->globalPosition().toPoint());
        EndMoveLoop();
        return;
    }
    // The X server's implicit grab brings the release here from wherever
    // it happened; it counts only where it lands on this window itself.
    if (QApplication::widgetAt(event->globalPosition().toPoint()) == this)
        OnLButtonUp(event->position().toPoint());
}

// A release that a control receives because the press was on it, though
// the pointer has left it for this window's own face, acts there.
void Dialog::ReleaseAwayFromControl(const QWidget* pressed, const QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton || d->Moving)
        return;
    const QPoint global = event.globalPosition().toPoint();
    if (pressed != this && QApplication::widgetAt(global) == this)
        OnLButtonUp(mapFromGlobal(global));
}

// Windows handles a posted WM_NCLBUTTONDOWN before the input that follows
// the press; a queued call could come after the release. Asked for by the
// press handler, the loop therefore starts as soon as that handler returns.
void Dialog::PostSystemMove()
{
    if (d->InPressHandler) {
        d->MoveRequested = true;
        return;
    }
    QMetaObject::invokeMethod(this, [this] { StartMoveLoop(); }, Qt::QueuedConnection);
}

void Dialog::StartMoveLoop()
{
    if (d->Moving || !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    d->Moving = true;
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
    d->MoveRect = proposed;
    d->MovePointer = global;
}

void Dialog::EndMoveLoop()
{
    d->Moving = false;
    releaseMouse();
}
