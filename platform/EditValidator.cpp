/*
 * Checks each edit of a QLineEdit against code page 932 and, if asked, against the pixel width its
 * style leaves for text, measured anew on each call.
 */
#include "EditValidator.h"

#include "Cp932.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {
constexpr int kLineEditInnerMargin = 2;  // QLineEdit's own space left and right of the text
}

// The edit becomes the Qt parent and deletes the validator with itself.
EditValidator::EditValidator(QLineEdit& edit, bool fitWidth) : QValidator(&edit), Edit(edit), FitWidth(fitWidth) {}

QValidator::State EditValidator::validate(QString& input, int&) const
{
    if (!Cp932::CanHold(input))
        return Invalid;
    if (FitWidth && QFontMetrics(Edit.font()).horizontalAdvance(input) > AvailableWidth())
        return Invalid;
    return Acceptable;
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
    // A contents width of 100 with no text margins leaves 96; text exactly 96 wide still passes.
    return contents.width() - margins.left() - margins.right() - 2 * kLineEditInnerMargin;
}
