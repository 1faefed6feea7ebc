// SPDX-License-Identifier: MIT
#include "EditValidator.h"

#include "Cp932.h"
#include "RefusalHint.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

constexpr int kLineEditInnerMargin = 2;  // QLineEdit's own space left and right of the text

// Drops the characters code page 932 cannot hold; `position` keeps its place
// among those that stay. True when something was dropped.
bool DropUnholdable(QString& input, int& position)
{
    if (Cp932::CanHold(input))
        return false;
    QString kept;
    kept.reserve(input.size());
    int keptBeforePosition = 0;
    for (int i = 0; i < input.size();) {
        const int length = input[i].isHighSurrogate() && i + 1 < input.size() && input[i + 1].isLowSurrogate() ? 2 : 1;
        const QString character = input.mid(i, length);
        if (Cp932::CanHold(character)) {
            kept += character;
            if (i < position)
                keptBeforePosition += length;
        }
        i += length;
    }
    input = kept;
    position = keptBeforePosition;
    return true;
}

}  // namespace

EditValidator::EditValidator(QLineEdit& edit, bool fitWidth) : QValidator(&edit), Edit(edit), FitWidth(fitWidth) {}

QValidator::State EditValidator::validate(QString& input, int& position) const
{
    if (DropUnholdable(input, position))
        HintRefusal();
    if (FitWidth && QFontMetrics(Edit.font()).horizontalAdvance(input) > AvailableWidth())
        return Invalid;
    return Acceptable;
}

// After the edit has taken the change, so that the hint sits at the caret.
void EditValidator::HintRefusal() const
{
    QLineEdit* edit = &Edit;
    QMetaObject::invokeMethod(
        edit,
        [edit] {
            QApplication::beep();
            RefusalHint::Show(*edit, kUnholdableCharacterHint);
        },
        Qt::QueuedConnection);
}

int EditValidator::AvailableWidth() const
{
    QStyleOptionFrame option;
    option.initFrom(&Edit);
    option.rect = Edit.rect();
    option.lineWidth = Edit.hasFrame() ? Edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &Edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = Edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &Edit);
    const QMargins margins = Edit.textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * kLineEditInnerMargin;
}
