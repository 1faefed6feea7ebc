// SPDX-License-Identifier: MIT
#pragma once

class QKeyEvent;

// The editing dialogs' key filter: Enter, Escape, F1 to F12 and every key
// pressed with Alt (Alt+F4 and the menu mnemonics included) go nowhere, so a
// dialog ends only through its own buttons and F1 asks for no help.
bool IsDroppedEditingKey(const QKeyEvent& event);
