// SPDX-License-Identifier: MIT
#include "RowDrops.h"

#include "Cp932.h"
#include "DesktopEntry.h"
#include "DesktopEntryLink.h"
#include "Dialog.h"
#include "PickedPath.h"
#include "ProgramName.h"
#include "ProgramRegistration.h"
#include "Services.h"

#include <QDropEvent>
#include <QFile>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include <functional>

namespace {

// The first local file of a drop that `takes` accepts, or an empty text.
QString TakenFile(const QMimeData* data, const std::function<bool(const QString&)>& takes)
{
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && takes(url.toLocalFile()))
            return url.toLocalFile();
    return QString();
}

// Answers the drags over one control in the place of its own handling (an
// edit field would insert the text of the URIs).
class FileDropFilter : public QObject {
public:
    FileDropFilter(QWidget& control, std::function<bool(const QString&)> takes,
                   std::function<void(const QString&)> dropped)
        : QObject(&control), Takes(std::move(takes)), Dropped(std::move(dropped))
    {
        control.setAcceptDrops(true);
        control.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: Answer(*static_cast<QDropEvent*>(event)); return true;
        case QEvent::Drop: Drop(*static_cast<QDropEvent*>(event)); return true;
        default: return false;
        }
    }

private:
    // Never a move: the source would delete the file.
    static bool ChooseSafeAction(QDropEvent& event)
    {
        for (const Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction}) {
            if (event.possibleActions() & action) {
                event.setDropAction(action);
                return true;
            }
        }
        return false;
    }

    void Answer(QDropEvent& event)
    {
        if (!TakenFile(event.mimeData(), Takes).isEmpty() && ChooseSafeAction(event))
            event.accept();
        else
            event.ignore();
    }

    void Drop(QDropEvent& event)
    {
        const QString file = TakenFile(event.mimeData(), Takes);
        if (file.isEmpty() || !ChooseSafeAction(event)) {
            event.ignore();
            return;
        }
        event.accept();
        Dropped(file);
    }

    std::function<bool(const QString&)> Takes;
    std::function<void(const QString&)> Dropped;
};

void TakeProgram(Dialog& dialog, CommonDialogs& dialogs, const RegistrationRow& row, const QString& file)
{
    const ProgramRegistration registration = RegistrationOf(file);
    if (!registration.Accepted()) {
        dialogs.ReportError(&dialog, kProgramName, registration.Reason);
        return;
    }
    dialog.SetItemTextA(row.LinkId, registration.Link.c_str());
    if (dialog.ItemText(row.NameId).isEmpty())
        dialog.SetItemTextA(row.NameId, registration.Name.c_str());
}

void TakePicture(Dialog& dialog, CommonDialogs& dialogs, const RegistrationRow& row, const QString& file)
{
    if (const std::optional<QByteArray> path = HoldablePath(dialogs, &dialog, file))
        dialog.SetItemTextA(row.IconFileId, path->constData());
}

void OnDrops(Dialog& dialog, int id, std::function<bool(const QString&)> takes, std::function<void(const QString&)> dropped)
{
    if (QWidget* control = dialog.Item(id))
        new FileDropFilter(*control, std::move(takes), std::move(dropped));
}

}  // namespace

void NameRowAfterPick(Dialog& dialog, int nameId, const QByteArray& cp932Path)
{
    const QString path = Cp932::ToQString(cp932Path);
    if (!dialog.ItemText(nameId).isEmpty() || !IsDesktopEntryLink(QFile::encodeName(path).toStdString()))
        return;
    const ProgramRegistration registration = RegistrationOf(path);
    if (registration.Accepted())
        dialog.SetItemTextA(nameId, registration.Name.c_str());
}

bool IsIconPicture(const QString& path)
{
    return !QImageReader::imageFormat(path).isEmpty();
}

void AcceptRowDrops(Dialog& dialog, CommonDialogs& dialogs, const RegistrationRow& row)
{
    const auto program = [&dialog, &dialogs, row](const QString& file) { TakeProgram(dialog, dialogs, row, file); };
    for (const int id : {row.NameId, row.LinkId, row.LinkBrowseId})
        OnDrops(dialog, id, IsRegistrableProgram, program);
    if (row.IconFileId == 0)
        return;
    const auto picture = [&dialog, &dialogs, row](const QString& file) { TakePicture(dialog, dialogs, row, file); };
    for (const int id : {row.IconFileId, row.IconBrowseId})
        OnDrops(dialog, id, IsIconPicture, picture);
}
