// SPDX-License-Identifier: MIT
#include "PanelWindow.h"

#include "Cp932.h"
#include "EntryIcons.h"
#include "FixedText.h"
#include "IconControl.h"
#include "LaunchFolder.h"
#include "PanelConversions.h"
#include "PanelProcessState.h"
#include "ProgramName.h"
#include "ProgramRegistration.h"
#include "StartFolder.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMetaObject>
#include <QMimeData>
#include <QUrl>

#include <utility>

namespace {

const QString kReplaceQuestion = QStringLiteral("%1 を %2 に置き換えますか？");

QStringList LocalFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files << QFileInfo(url.toLocalFile()).absoluteFilePath();
    return files;
}

// Several files in one drop register the first program among them only.
int FirstProgram(const QStringList& files)
{
    for (int i = 0; i < files.size(); ++i)
        if (IsRegistrableProgram(files[i]))
            return i;
    return -1;
}

// Never a move: the source would delete what was dropped on a launcher.
bool ChooseSafeAction(QDropEvent& event)
{
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction}) {
        if (event.possibleActions() & action) {
            event.setDropAction(action);
            return true;
        }
    }
    return false;
}

// A dialog of the panel holds a copy of the data: a drop meanwhile would be
// lost when it ends.
bool DialogRunning(const QWidget* panel)
{
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != panel;
}

}  // namespace

void PanelWindow::dragEnterEvent(QDragEnterEvent* event)
{
    DraggedFiles = LocalFiles(event->mimeData());
    DraggedProgram = FirstProgram(DraggedFiles);
    if (DraggedFiles.isEmpty() || DialogRunning(this) || !ChooseSafeAction(*event)) {
        event->ignore();
        return;
    }
    event->accept();
}

// The pointer shows a drop only where one is taken; resting on a tab or the
// fold button arms the spring, anywhere else disarms it.
void PanelWindow::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint at = event->position().toPoint();
    const DropSpot spot = DropSpotAt(at.x(), at.y(), PanelWidth, Folded == 1);
    if (spot.Kind == DropKind::Tab || spot.Kind == DropKind::FoldButton)
        ArmSpring(spot);
    else
        DisarmSpring();
    const QRect pixel(at, QSize(1, 1));
    if (TakesDrop(spot) && ChooseSafeAction(*event))
        event->accept(pixel);
    else
        event->ignore(pixel);
}

void PanelWindow::dragLeaveEvent(QDragLeaveEvent* event)
{
    DisarmSpring();
    DraggedFiles.clear();
    event->accept();
}

// The drop is answered at once; what it does (a question, a message, a save)
// follows once the drag has ended, so that the source is not kept waiting.
void PanelWindow::dropEvent(QDropEvent* event)
{
    DisarmSpring();
    const QPoint at = event->position().toPoint();
    const DropSpot spot = DropSpotAt(at.x(), at.y(), PanelWidth, Folded == 1);
    if (!TakesDrop(spot) || !ChooseSafeAction(*event)) {
        event->ignore();
        return;
    }
    event->accept();
    const QStringList files = std::exchange(DraggedFiles, {});
    const int program = DraggedProgram;
    QMetaObject::invokeMethod(
        this,
        [this, spot, files, program] {
            if (spot.Kind == DropKind::IconSlot)
                DropOnSlot(spot.Index, files, program);
            else
                DropOnQuick(spot.Index, files, program);
        },
        Qt::QueuedConnection);
}

// An empty place takes a program; a registered one also takes documents to open.
bool PanelWindow::TakesDrop(const DropSpot& spot) const
{
    if (DraggedFiles.isEmpty() || DialogRunning(this))
        return false;
    std::int32_t flag = 0;
    if (spot.Kind == DropKind::IconSlot && CurrentPage >= 0 && CurrentPage < kEntryPageCount)
        flag = Data.Pages[CurrentPage].Entries[spot.Index].Flag;
    else if (spot.Kind == DropKind::QuickButton)
        flag = Data.QuickEntries[spot.Index].Flag;
    else
        return false;
    return IsRegistered(flag) || DraggedProgram >= 0;
}

void PanelWindow::ArmSpring(const DropSpot& spot)
{
    if (spot == SpringSpot)
        return;
    SpringSpot = spot;
    SetTimer(kSpringTimerId, kSpringDelayMs);
}

void PanelWindow::DisarmSpring()
{
    SpringSpot = DropSpot{DropKind::None, kNoIndex};
    KillTimer(kSpringTimerId);
}

// A tab opens its page unless that page is already open; the fold button
// only unfolds: a drag never folds the panel away from under itself.
void PanelWindow::SpringOpen()
{
    KillTimer(kSpringTimerId);
    if (SpringSpot.Kind == DropKind::Tab && !(IconAreaOpen == 1 && LastTabPage == SpringSpot.Index))
        ReleaseOnTab(SpringSpot.Index);
    else if (SpringSpot.Kind == DropKind::FoldButton && Folded == 1)
        ToggleFold();
}

// A program registers at the slot, after a question when the slot holds an
// entry; documents open with the slot's entry, in its folder as a click does.
void PanelWindow::DropOnSlot(int position, const QStringList& files, int program)
{
    if (CurrentPage < 0 || CurrentPage >= kEntryPageCount)
        return;
    const int page = CurrentPage;
    MenuEntry& entry = Data.Pages[page].Entries[position];
    if (program < 0) {
        if (IsRegistered(entry.Flag)) {
            EnterStartFolder(entry.Link, Env.Folders.LaunchFolder);
            const IconControl* control = IconControlAt(position);
            NoteIfNotStarted(entry.Link, Env.Launcher.Open(entry.Link, files), control ? control->geometry() : QRect());
        }
        return;
    }
    if (!RegisterDropped(entry.Flag, entry.Name, entry.Link, files[program]))
        return;
    entry.IconFile[0] = '\0';
    WriteMenuFileOrReport();
    EntryIcons[page][position] = ExtractIconA(entry.Link);
    ShowPageIcons(page);
}

// Quick entries start in the launch folder, as their buttons do.
void PanelWindow::DropOnQuick(int quick, const QStringList& files, int program)
{
    QuickEntry& entry = Data.QuickEntries[quick];
    if (program < 0) {
        if (IsRegistered(entry.Flag)) {
            EnterFolder(Env.Folders.LaunchFolder);
            NoteIfNotStarted(entry.Link, Env.Launcher.Open(entry.Link, files),
                             ToQRect(kQuickButtonRect(PanelWidth, quick)));
        }
        return;
    }
    if (RegisterDropped(entry.Flag, entry.Name, entry.Link, files[program]))
        SaveSettingsOrReport();
}

// A name or path code page 932 cannot hold is refused with a message; an
// entry already there is replaced only when the user says so.
bool PanelWindow::RegisterDropped(std::int32_t& flag, char (&name)[kEntryNameSize], char (&link)[kLinkSize],
                                  const QString& file)
{
    const ProgramRegistration registration = RegistrationOf(file);
    if (!registration.Accepted()) {
        Env.Dialogs.ReportError(this, kProgramName, registration.Reason);
        return false;
    }
    if (IsRegistered(flag)) {
        const QString question =
            kReplaceQuestion.arg(Cp932::ToQString(name), Cp932::ToQString(registration.Name.c_str()));
        if (!Env.Dialogs.AskYesNo(this, kProgramName, question))
            return false;
    }
    flag = 1;
    CopyText(name, registration.Name.c_str());
    CopyText(link, registration.Link.c_str());
    return true;
}
