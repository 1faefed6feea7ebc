// SPDX-License-Identifier: MIT
#include "EditFieldAccessible.h"

#include "LabelledEdit.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QValidator>

namespace {

class EditFieldAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit EditFieldAccessible(LabelledEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return Edit()->text();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectableText = true;
        state.readOnly = Edit()->isReadOnly();
        state.editable = !state.readOnly;
        return state;
    }
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto relations = QAccessibleWidget::relations(match);
        if (match & QAccessible::Label) {
            for (QWidget* label : Edit()->Labels())
                if (QAccessibleInterface* labelInterface = QAccessible::queryAccessibleInterface(label))
                    relations.append({labelInterface, QAccessible::Label});
        }
        return relations;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !Edit()->hasSelectedText())
            return;
        *startOffset = Edit()->selectionStart();
        *endOffset = *startOffset + Edit()->selectionLength();
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            Edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            Edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset)
            return {};
        return Edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
    // Measured from the field's start: exact while the text fits the field,
    // since the field's scroll offset is Qt's private state.
    QRect characterRect(int offset) const override
    {
        const QLineEdit* edit = Edit();
        const QString shown = edit->text();
        if (offset < 0 || offset >= shown.size())
            return {};
        const QFontMetrics metrics(edit->font());
        const QRect area = edit->contentsRect().marginsRemoved(edit->textMargins());
        const int left = area.left() + metrics.horizontalAdvance(shown.left(offset));
        const QRect local(left, area.top(), metrics.horizontalAdvance(shown.at(offset)), area.height());
        return QRect(edit->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        Edit()->setCursorPosition(endIndex);
        Edit()->setCursorPosition(startIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    // Each change goes through the field's validator, as typing does: what
    // the field refuses from the keyboard it refuses from here.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        LabelledEdit* edit = Edit();
        const int length = static_cast<int>(edit->text().size());
        if (edit->isReadOnly() || startOffset < 0 || startOffset > endOffset || endOffset > length)
            return;
        QString changed = edit->text();
        changed.replace(startOffset, endOffset - startOffset, text);
        int position = startOffset + static_cast<int>(text.size());
        if (const QValidator* validator = edit->validator();
            validator && validator->validate(changed, position) == QValidator::Invalid)
            return;
        edit->setText(changed);
        edit->setCursorPosition(position);
    }

private:
    LabelledEdit* Edit() const { return static_cast<LabelledEdit*>(widget()); }
};

}  // namespace

QAccessibleInterface* MakeEditFieldAccessible(LabelledEdit* edit)
{
    return new EditFieldAccessible(edit);
}
