// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QString>

class QWidget;

// What assistive technology (a screen reader, through AT-SPI) sees of a
// window that draws its controls itself instead of using child widgets.
enum class PartRole { PageTab, Button };

// A part's own state beyond being shown: a tab is selected while its page is
// open; a button that folds something is expanded or collapsed.
enum class PartState { Plain, Selected, Expanded, Collapsed };

// What a screen reader calls a slot with nothing in it: it has no press action.
inline const QString kEmptySlotName = QStringLiteral("未登録");

struct AccessiblePart {
    PartRole Role;
    QString Name;
    QString Description;
    QRect ClientRect;  // in the window's client pixels
    bool Shown;        // false while the window's state hides the part
    bool Pressable = true;  // false for an empty slot, which a press does nothing on
    PartState State = PartState::Plain;
};

// Implemented by a window with drawn parts. The parts keep their index for
// the life of the window; their names and places may change at any time.
class AccessiblePartOwner {
public:
    virtual ~AccessiblePartOwner() = default;
    virtual QString AccessibleWindowName() const = 0;
    virtual int AccessiblePartCount() const = 0;
    virtual AccessiblePart AccessiblePartAt(int index) const = 0;
    // Does what a click on the part does. Called from the event loop, never
    // from inside the request of the assistive technology.
    virtual void PressAccessiblePart(int index) = 0;
};

// Makes the drawn parts of every AccessiblePartOwner window, the icon
// controls and the dialogs' edit fields visible to assistive technology,
// each with a role, a name and, where pressing does something, a press
// action. Idempotent.
void InstallAccessibility();

// The events Qt's own widgets send when such a change happens, for a drawn
// part of `window` or for a child control of it. Nothing is sent, and no
// accessible object made, while no assistive technology listens.
enum class PartEvent {
    Selection,  // the part's selected state changed
    Expansion,  // the part's expanded or collapsed state changed
    Shown,
    Hidden,
};
void NotifyPart(QWidget* window, int index, PartEvent event);
void NotifyControl(QWidget* control, PartEvent event);
