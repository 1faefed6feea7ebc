// SPDX-License-Identifier: MIT
#include "AccessibleParts.h"

#include "EditFieldAccessible.h"
#include "IconControl.h"
#include "LabelledEdit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace {

QAccessible::Role RoleOf(PartRole role)
{
    return role == PartRole::PageTab ? QAccessible::PageTab : QAccessible::Button;
}

// One drawn part; it asks its window afresh for every answer, so it never
// goes stale when a page is renamed or the panel folds.
class PartAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PartAccessible(QWidget* window, AccessiblePartOwner* owner, int index)
        : Window(window), Owner(owner), Index(index)
    {
    }

    bool isValid() const override { return !Window.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Window ? Window->windowHandle() : nullptr; }
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Window.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        const AccessiblePart part = Owner->AccessiblePartAt(Index);
        switch (kind) {
        case QAccessible::Name: return part.Name;
        case QAccessible::Description: return part.Description;
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect client = Owner->AccessiblePartAt(Index).ClientRect;
        return QRect(Window->mapToGlobal(client.topLeft()), client.size());
    }
    QAccessible::Role role() const override
    {
        return isValid() ? RoleOf(Owner->AccessiblePartAt(Index).Role) : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid() || !Window->isVisible()) {
            state.invisible = true;
            return state;
        }
        const AccessiblePart part = Owner->AccessiblePartAt(Index);
        state.invisible = !part.Shown;
        state.selectable = part.Role == PartRole::PageTab;
        state.selected = part.State == PartState::Selected;
        state.expandable = part.State == PartState::Expanded || part.State == PartState::Collapsed;
        state.expanded = part.State == PartState::Expanded;
        state.collapsed = part.State == PartState::Collapsed;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (isValid() && Owner->AccessiblePartAt(Index).Pressable)
            return {pressAction()};
        return {};
    }
    // Queued: the press may run a modal loop or end the window, which must
    // not happen inside the assistive technology's request.
    void doAction(const QString& name) override
    {
        if (name != pressAction() || !actionNames().contains(name))
            return;
        QPointer<QWidget> window = Window;
        AccessiblePartOwner* owner = Owner;
        const int index = Index;
        QTimer::singleShot(0, Window.data(), [window, owner, index] {
            if (window)
                owner->PressAccessiblePart(index);
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QWidget> Window;
    AccessiblePartOwner* Owner;
    int Index;
};

// The window: its drawn parts first, then its child widgets.
class OwnerAccessible : public QAccessibleWidget {
public:
    OwnerAccessible(QWidget* window, AccessiblePartOwner* owner)
        : QAccessibleWidget(window, QAccessible::Window), Owner(owner)
    {
    }
    ~OwnerAccessible() override
    {
        for (const QAccessible::Id id : PartIds)
            QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? Owner->AccessibleWindowName() : QAccessibleWidget::text(kind);
    }
    int childCount() const override { return Owner->AccessiblePartCount() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        const int parts = Owner->AccessiblePartCount();
        if (index < 0)
            return nullptr;
        if (index < parts)
            return Part(index);
        return QAccessibleWidget::child(index - parts);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int parts = Owner->AccessiblePartCount();
        for (int i = 0; i < parts && i < static_cast<int>(PartIds.size()); ++i) {
            if (PartIds[i] != 0 && QAccessible::accessibleInterface(PartIds[i]) == child)
                return i;
        }
        const int widgetIndex = QAccessibleWidget::indexOfChild(child);
        return widgetIndex < 0 ? -1 : parts + widgetIndex;
    }
    // Only what is shown is found at a point: a closed panel's icons lie
    // beyond its edge, a folded panel's tabs under its strip.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* found = child(i);
            if (found && found->isValid() && !found->state().invisible && found->rect().contains(x, y))
                return found;
        }
        return nullptr;
    }

private:
    QAccessibleInterface* Part(int index) const
    {
        if (static_cast<int>(PartIds.size()) <= index)
            PartIds.resize(index + 1, 0);
        if (PartIds[index] == 0)
            PartIds[index] = QAccessible::registerAccessibleInterface(new PartAccessible(widget(), Owner, index));
        return QAccessible::accessibleInterface(PartIds[index]);
    }

    AccessiblePartOwner* Owner;
    mutable std::vector<QAccessible::Id> PartIds;
};

// An icon control: a button named by its tooltip, the entry's name; without
// one it is an empty slot. A control that lies beyond its window's edge (the
// icons of a closed panel) is not shown, although Qt counts it visible.
class IconControlAccessible : public QAccessibleWidget {
public:
    explicit IconControlAccessible(IconControl* control) : QAccessibleWidget(control, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("Clicked(int)"));
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        return Control()->HasTip() ? Control()->Tip() : kEmptySlotName;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const QWidget* window = Control()->parentWidget();
        if (window && !window->rect().intersects(Control()->geometry()))
            state.invisible = true;
        return state;
    }
    QStringList actionNames() const override
    {
        if (Control()->HasTip())
            return {pressAction()};
        return {};
    }
    void doAction(const QString& name) override
    {
        if (name != pressAction() || !actionNames().contains(name))
            return;
        QPointer<IconControl> control = static_cast<IconControl*>(widget());
        QTimer::singleShot(0, control.data(), [control] {
            if (control)
                emit control->Clicked(control->Id());
        });
    }

private:
    IconControl* Control() const { return static_cast<IconControl*>(widget()); }
};

QAccessibleInterface* MakeAccessible(const QString& /*className*/, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* owner = dynamic_cast<AccessiblePartOwner*>(widget))
        return new OwnerAccessible(widget, owner);
    if (auto* control = qobject_cast<IconControl*>(widget))
        return new IconControlAccessible(control);
    if (auto* edit = qobject_cast<LabelledEdit*>(widget))
        return MakeEditFieldAccessible(edit);
    return nullptr;
}

QAccessible::State ChangedBy(PartEvent event)
{
    QAccessible::State changed;
    changed.selected = event == PartEvent::Selection;
    changed.expanded = changed.collapsed = event == PartEvent::Expansion;
    return changed;
}

// Sent on `object`, for its child `child` unless that is -1.
void Send(QObject* object, int child, PartEvent event)
{
    if (!QAccessible::isActive() || !object)
        return;
    if (event == PartEvent::Selection || event == PartEvent::Shown || event == PartEvent::Hidden) {
        const QAccessible::Event type = event == PartEvent::Selection ? QAccessible::Selection
                                        : event == PartEvent::Shown   ? QAccessible::ObjectShow
                                                                      : QAccessible::ObjectHide;
        QAccessibleEvent sent(object, type);
        sent.setChild(child);
        QAccessible::updateAccessibility(&sent);
        return;
    }
    QAccessibleStateChangeEvent sent(object, ChangedBy(event));
    sent.setChild(child);
    QAccessible::updateAccessibility(&sent);
}

}  // namespace

void NotifyPart(QWidget* window, int index, PartEvent event)
{
    Send(window, index, event);
}

void NotifyControl(QWidget* control, PartEvent event)
{
    Send(control, -1, event);
}

void InstallAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(MakeAccessible);
}
