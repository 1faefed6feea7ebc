#include "AccessibleParts.h"

#include "IconControl.h"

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
        if (!isValid() || !Window->isVisible() || !Owner->AccessiblePartAt(Index).Shown)
            state.invisible = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    // Queued: the press may run a modal loop or end the window, which must
    // not happen inside the assistive technology's request.
    void doAction(const QString& name) override
    {
        if (name != pressAction() || !isValid())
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
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < Owner->AccessiblePartCount(); ++i) {
            QAccessibleInterface* part = Part(i);
            if (!part->state().invisible && part->rect().contains(x, y))
                return part;
        }
        return QAccessibleWidget::childAt(x, y);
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

// An icon control: a button named by its tooltip, the entry's name.
class IconControlAccessible : public QAccessibleWidget {
public:
    explicit IconControlAccessible(IconControl* control) : QAccessibleWidget(control, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("Clicked(int)"));
    }
    QString text(QAccessible::Text kind) const override
    {
        auto* control = static_cast<IconControl*>(widget());
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        return control->HasTip() ? control->Tip() : QString();
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name != pressAction())
            return;
        QPointer<IconControl> control = static_cast<IconControl*>(widget());
        QTimer::singleShot(0, control.data(), [control] {
            if (control)
                emit control->Clicked(control->Id());
        });
    }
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
    return nullptr;
}

}  // namespace

void InstallAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(MakeAccessible);
}
