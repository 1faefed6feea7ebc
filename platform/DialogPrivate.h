#pragma once

#include "Dialog.h"

#include <QFont>
#include <QHash>
#include <QPoint>
#include <QRect>

#include <map>
#include <memory>

class QObject;

// The state of a Dialog, shared by the files that implement its concerns.
struct Dialog::Private {
    explicit Private(const DialogTemplate& dialogTemplate) : Template(dialogTemplate) {}

    DialogTemplate Template;
    QFont Font;
    int BaseWidth = 1;   // average character width of the dialog font
    int BaseHeight = 1;  // its cell height
    QHash<int, QWidget*> Items;
    std::map<int, QBasicTimer> Timers;
    std::unique_ptr<RetainedSurface> Retained;

    bool Initialized = false;
    bool InModalLoop = false;
    bool Ending = false;        // done() is let through only from EndDialog
    bool EndRequested = false;  // EndDialog before the window was shown
    int EndResult = 0;
    bool PaintPending = false;
    bool PanelWindow = false;

    bool HavePress = false;
    QPoint PressGlobal;
    bool Moving = false;
    QPoint MovePointer;
    QRect MoveRect;
};

// The control id a built control carries, kNoControlId for others.
int ControlIdOf(const QObject* control);
