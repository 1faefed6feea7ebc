#include "Dialog.h"

#include "DialogPrivate.h"
#include "ModalActivation.h"
#include "X11WindowHints.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QShowEvent>

#include <utility>

namespace {

Qt::WindowFlags FlagsFor(const DialogTemplate& dialogTemplate)
{
    if (!dialogTemplate.HasCaption)
        return Qt::Dialog | Qt::FramelessWindowHint;
    if (dialogTemplate.HasSystemMenu)
        return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowCloseButtonHint;
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

WindowFrame FrameOf(const DialogTemplate& dialogTemplate, bool panelWindow)
{
    if (panelWindow || !dialogTemplate.HasCaption)
        return WindowFrame::None;
    return dialogTemplate.HasSystemMenu ? WindowFrame::TitleWithClose : WindowFrame::Title;
}

}  // namespace

Dialog::Dialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>(dialogTemplate))
{
    setWindowFlags(FlagsFor(d->Template));
    if (d->Template.HasCaption)
        setWindowTitle(d->Template.Caption);
    installEventFilter(this);
    BuildFromTemplate();
}

Dialog::~Dialog() = default;

int Dialog::DoModal()
{
    d->EndRequested = false;
    if (!d->Initialized) {
        d->Initialized = true;
        OnInitDialog();
    }
    if (d->EndRequested)
        return d->EndResult;
    d->InModalLoop = true;
    if (!d->PanelWindow)
        ActivateModalWindowOnBlockedClicks();
    const int result = d->PanelWindow ? RunOwnLoop() : exec();
    d->InModalLoop = false;
    // The dialog covered part of its owner, which paints itself again as
    // it would on an expose.
    if (auto* owner = qobject_cast<Dialog*>(parentWidget()))
        owner->Invalidate();
    return result;
}

// QDialog::exec makes its window modal, and a window manager shown a modal
// window with no owner keeps it transient for the whole application. The
// panel's loop runs until EndDialog without that window state.
int Dialog::RunOwnLoop()
{
    QEventLoop loop;
    const QMetaObject::Connection ended = connect(this, &QDialog::finished, &loop, &QEventLoop::exit);
    show();
    const int result = loop.exec(QEventLoop::DialogExec);
    disconnect(ended);
    return result;
}

void Dialog::Create()
{
    d->EndRequested = false;
    if (!d->Initialized) {
        d->Initialized = true;
        OnInitDialog();
    }
    if (!d->EndRequested)
        show();
}

void Dialog::EndDialog(int result)
{
    if (!isVisible() && !d->InModalLoop) {
        d->EndRequested = true;
        d->EndResult = result;
        setResult(result);
        return;
    }
    d->Ending = true;
    done(result);
    d->Ending = false;
}

void Dialog::OnCommand(int id)
{
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
}

void Dialog::done(int result)
{
    if (d->Ending)
        QDialog::done(result);
}

// Escape reaches QDialog as reject(); only OnCancel -> EndDialog may end the dialog.
void Dialog::reject() {}

void Dialog::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event);  // not QDialog's: its Escape and Enter must never act
}

// On X11 the window manager, not the window, sees Alt+F4 and asks for a
// close. A close asked while Alt is held is taken as that key, so the key
// filter that drops Alt+F4 also keeps it from closing the window.
void Dialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (!d->Template.HasCaption || !d->Template.HasSystemMenu)
        return;
    if (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) {
        const QKeyEvent altF4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
        if (PreTranslateKey(altF4))
            return;
    }
    OnCommand(IDCANCEL);
}

void Dialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ApplyFrameHints(*this, FrameOf(d->Template, d->PanelWindow));
    if (d->PanelWindow) {
        ApplyPanelWindowHints(*this);
        // Rendering the icon loads the SVG plugin: after the map, not before.
        QMetaObject::invokeMethod(
            this,
            [this] {
                setWindowIcon(d->PanelIcon);
                for (const QPointer<QWidget>& child : std::exchange(d->ShownAfterMap, {}))
                    if (child)
                        child->show();
            },
            Qt::QueuedConnection);
    }
    OnShowWindow();
    if (!d->PanelWindow)
        FocusFirstTabStop();
    if (!testAttribute(Qt::WA_Resized))  // still unsized: the size its template gives
        ApplyTemplateSize();
    CentreOnOwner();
    Invalidate();
}

// Not Qt::Tool: Qt makes such a window transient for the application. The
// hints give it the utility type and keep it off the taskbar instead. The
// panel never becomes the active window, and tooltips show all the same.
void Dialog::MakePanelWindow(const QIcon& icon)
{
    d->PanelWindow = true;
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    d->PanelIcon = icon;
    // A child shown with the window makes Qt start its accessibility bridge,
    // which connects to the session bus, before the map. The panel's children
    // (its icon controls) lie in the part a closed panel does not show, so
    // they are shown once the window is up.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->testAttribute(Qt::WA_WState_ExplicitShowHide) && child->isHidden())
            continue;  // hidden on purpose: stays so
        child->hide();
        d->ShownAfterMap.append(child);
    }
}

// Nothing offers to minimise these windows, yet a window manager may do it
// anyway (openbox iconifies a dialog's owner with it): they come back at once.
void Dialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isWindow() || !(windowState() & Qt::WindowMinimized))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible() && (windowState() & Qt::WindowMinimized))
                setWindowState(windowState() & ~Qt::WindowMinimized);
        },
        Qt::QueuedConnection);
}
