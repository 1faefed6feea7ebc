#pragma once

#include <QRect>
#include <QString>

// What assistive technology (a screen reader, through AT-SPI) sees of a
// window that draws its controls itself instead of using child widgets.
enum class PartRole { PageTab, Button };

struct AccessiblePart {
    PartRole Role;
    QString Name;
    QString Description;
    QRect ClientRect;  // in the window's client pixels
    bool Shown;        // false while the window's state hides the part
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

// Makes the drawn parts of every AccessiblePartOwner window and the icon
// controls visible to assistive technology, each with a role, a name and
// a press action. Idempotent.
void InstallAccessibility();
