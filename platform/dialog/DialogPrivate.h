// SPDX-License-Identifier: MIT
#pragma once

#include "Dialog.h"
#include "DialogPhase.h"
#include "WindowSystem.h"

#include <QFont>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <map>
#include <memory>
#include <optional>

class QObject;

// The state of a Dialog, shared by the files that implement its concerns.
struct Dialog::Private {
    Private(const DialogTemplate& dialogTemplate, WindowSystem& windows)
        : Template(dialogTemplate), Windows(&windows)
    {
    }

    DialogTemplate Template;
    QFont Font;
    // The dialog font's average character width and cell height, measured at
    // the first use: measuring fills Qt's font database.
    std::optional<QSize> BaseUnits;
    QHash<int, QWidget*> Items;
    std::map<int, QBasicTimer> Timers;
    std::unique_ptr<RetainedSurface> Retained;

    DialogPhase Phase = DialogPhase::Built;
    std::optional<int> EarlyEnd;  // EndDialog while Initialising or Opening
    bool PaintPending = false;
    WindowSystem* Windows = nullptr;
    bool ModalState = true;  // DoModal gives the window the modal state
    bool Running = false;    // inside DoModal

    bool HavePress = false;
    bool InPressHandler = false;
    bool MoveRequested = false;  // PostSystemMove from inside the press handler
    QPoint PressGlobal;
    bool Moving = false;
    QPoint MovePointer;
    QRect MoveRect;
};

// The control id a built control carries, kNoControlId for others.
int ControlIdOf(const QObject* control);
