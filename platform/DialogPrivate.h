#pragma once

#include "Dialog.h"
#include "DialogPhase.h"

#include <QFont>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <map>
#include <memory>
#include <optional>

class QObject;

// The state of a Dialog, shared by the files that implement its concerns.
struct Dialog::Private {
    explicit Private(const DialogTemplate& dialogTemplate) : Template(dialogTemplate) {}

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
    bool PanelWindow = false;
    QIcon PanelIcon;  // set once the window is mapped
    QList<QPointer<QWidget>> ShownAfterMap;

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
