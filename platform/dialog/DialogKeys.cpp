// SPDX-License-Identifier: MIT
#include "Dialog.h"

#include "DialogPrivate.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// Every widget below the dialog passes its events through the dialog's
// filter, also widgets that controls make for themselves later. A window of
// its own below it (a dialog the panel opens) keeps its own filter: the
// panel's would drop every key typed into it.
void WatchTree(QObject* object, QObject* filter)
{
    if (!object->isWidgetType() || static_cast<QWidget*>(object)->isWindow())
        return;
    object->installEventFilter(filter);
    for (QObject* child : object->children())
        WatchTree(child, filter);
}

}  // namespace

bool Dialog::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        WatchTree(static_cast<QChildEvent*>(event)->child(), this);
        break;
    case QEvent::ShortcutOverride:
        // Accepting the override keeps any shortcut from acting; the key
        // press that follows is dropped below.
        if (PreTranslateKey(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (PreTranslateKey(*static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::MouseButtonRelease:
        if (watched != this && watched->isWidgetType())
            ReleaseAwayFromControl(static_cast<QWidget*>(watched), *static_cast<QMouseEvent*>(event));
        break;
    case QEvent::FocusIn:
        if (qobject_cast<QLineEdit*>(watched) && ControlIdOf(watched) != kNoControlId)
            OnEditFocus(ControlIdOf(watched));
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
