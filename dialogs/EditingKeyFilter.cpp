// SPDX-License-Identifier: MIT
#include "EditingKeyFilter.h"

#include <QKeyEvent>

bool IsDroppedEditingKey(const QKeyEvent& event)
{
    if (event.modifiers() & Qt::AltModifier)
        return true;
    const int key = event.key();
    // The keypad's Enter is the same key to the user as Return.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
        return true;
    return key >= Qt::Key_F1 && key <= Qt::Key_F12;
}
