// SPDX-License-Identifier: MIT
#pragma once

// A click on a window that a modal dialog blocks goes nowhere in Qt, and only
// some window managers then activate the modal dialog themselves (openbox and
// metacity do, fluxbox does not). From this call on, such a click asks for
// the modal dialog to be activated, as the user who clicks its owner means;
// so does a click inside the modal dialog while it does not hold the focus.
// Calling it again changes nothing; not on X11: nothing happens.
void ActivateModalWindowOnBlockedClicks();
