/*
 * Shows Qt's dialogs while callers keep to Windows conventions: '|' separated filters, colors
 * packed in an integer, font sizes in tenths of a point. The free functions convert between the
 * two forms, and the dialog methods call them on the way in and out. The choosing methods return
 * nothing on cancel. OpenFile also returns nothing for a path code page 932 cannot hold, after
 * telling the user.
 */
#include "QtCommonDialogs.h"

#include "Cp932.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QRegularExpression>

namespace {

const QString kUnholdablePathMessage = QStringLiteral("このパスには使えない文字が含まれています:\n%1");

QString QtPatterns(const QString& windowsPatterns)
{
    // Windows separates patterns with ';' and Qt with blanks: "*.exe; *.com" becomes "*.exe
    // *.com".
    QStringList patterns = windowsPatterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& pattern : patterns) {
        pattern = pattern.trimmed();
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
    }
    return patterns.join(QLatin1Char(' '));
}

// Qt reads the patterns from the parentheses, so the description's own ones are replaced.
QString QtFilterEntry(const QString& description, const QString& windowsPatterns)
{
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QString name = description;
    name.remove(trailingPatterns);
    // Both texts go into one arg call, so a "%2" inside the description is not taken for a
    // placeholder.
    return QStringLiteral("%1 (%2)").arg(name, QtPatterns(windowsPatterns));
}

bool IsWildcard(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// A wildcard initial name acts as a filter, as in the Windows dialog, never as a file name.
void ApplyInitialName(QFileDialog& dialog, const QString& initialName)
{
    if (initialName.isEmpty())
        return;
    if (!IsWildcard(initialName)) {
        dialog.selectFile(initialName);
        return;
    }
    QStringList filters = dialog.nameFilters();
    for (const QString& entry : filters) {
        // Only an entry with this as its sole pattern matches: "*.exe" finds "Programs (*.exe)"
        // but not "Programs (*.exe *.com)".
        if (entry.endsWith(QStringLiteral("(%1)").arg(initialName))) {
            dialog.selectNameFilter(entry);
            return;
        }
    }
    // With no match the wildcard becomes a filter of its own, ahead of the others. It must be in
    // the list before it can be selected.
    filters.prepend(initialName);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(initialName);
}

}  // namespace

QString ToQtFileFilter(const QString& windowsFilter)
{
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList entries;
    // Takes description and patterns in pairs. "A|*.a||" splits into "A", "*.a" and two empty
    // parts, and the empty description at index 2 ends the list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        entries << QtFilterEntry(parts[i], parts[i + 1]);
    }
    return entries.join(QStringLiteral(";;"));
}

FontChoice ToFontChoice(const QFont& font)
{
    // A 10.5 point font gives 105.
    return FontChoice{font.family(), qRound(font.pointSizeF() * 10), font.weight(), font.italic()};
}

QColor FromColorRef(ColorRef color)
{
    // Red is in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

ColorRef ToColorRef(const QColor& color)
{
    // Alpha has no place in the result and is dropped.
    return static_cast<ColorRef>(color.red()) | static_cast<ColorRef>(color.green()) << 8 |
           static_cast<ColorRef>(color.blue()) << 16;
}

std::optional<QString> QtCommonDialogs::OpenFile(QWidget* parent, const QString& defaultExtension,
                                                 const QString& initialName, const QString& filter)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(ToQtFileFilter(filter));
    dialog.setDefaultSuffix(defaultExtension.startsWith(QLatin1Char('.')) ? defaultExtension.mid(1) : defaultExtension);
    // Must follow setNameFilter, since a wildcard name is looked up among the dialog's filters.
    ApplyInitialName(dialog, initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;

    const QString path = dialog.selectedFiles().first();
    if (!Cp932::CanHold(path)) {
        ReportError(parent, QCoreApplication::applicationName(), kUnholdablePathMessage.arg(path));
        return std::nullopt;
    }
    return path;
}

std::optional<ColorRef> QtCommonDialogs::ChooseColor(QWidget* parent, ColorRef initial)
{
    QColorDialog dialog(FromColorRef(initial), parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return ToColorRef(dialog.selectedColor());
}

std::optional<FontChoice> QtCommonDialogs::ChooseFont(QWidget* parent)
{
    QFontDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return ToFontChoice(dialog.selectedFont());
}

bool QtCommonDialogs::AskYesNo(QWidget* parent, const QString& caption, const QString& question)
{
    QMessageBox box(QMessageBox::Question, caption, question, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Enter answers Yes by default; closing the box or pressing Escape counts as No.
    return box.exec() == QMessageBox::Yes;
}

void QtCommonDialogs::ReportError(QWidget* parent, const QString& caption, const QString& message)
{
    // Modal: it returns once the user has dismissed the message.
    QMessageBox::warning(parent, caption, message);
}
