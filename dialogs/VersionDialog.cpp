// SPDX-License-Identifier: MIT
#include "VersionDialog.h"

#include "Templates.h"

#include <QKeyEvent>

VersionDialog::VersionDialog(QWidget* parent) : Dialog(VersionTemplate(), parent)
{
}

// The base dialog never lets Qt's own Enter and Escape act, so the ordinary
// dialog keys of this one are given here. The filter also sees each key as a
// shortcut override first; only the press itself acts.
bool VersionDialog::PreTranslateKey(const QKeyEvent& event)
{
    if (event.modifiers() & ~Qt::KeypadModifier)
        return false;
    const int key = event.key();
    const bool endsDialog = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
    if (!endsDialog || event.type() != QEvent::KeyPress)
        return endsDialog;
    if (key == Qt::Key_Escape)
        OnCancel();
    else
        OnOK();
    return true;
}
