// SPDX-License-Identifier: MIT
#include "QtCommonDialogs.h"

#include "ApplicationIcons.h"
#include "ApplicationListing.h"
#include "ApplicationPlaces.h"
#include "DesktopEntryLink.h"
#include "ProgramName.h"
#include "QtColorRef.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSortFilterProxyModel>
#include <QUrl>

#include <tuple>
#include <utility>

namespace {

// Our platform's form of each pattern a Windows filter names. A Windows
// filter names a kind of file by its extension; on Linux the same kind is:
//   *.exe  programs: executable files and desktop entries, told by their kind
//          (the exec permission; the launcher's own rule of a desktop entry);
//          the pattern lets every name through and the dialog's proxy decides;
//   *.ico  the image kinds an icon can be here: .ico, .png, .svg, .xpm, .bmp
//          (the icon reader takes every picture Qt reads);
//   *.*    every file;
// any other pattern (*.bmp) stays as it is.
constexpr char kProgramPattern[] = "*.exe";
const QString kEveryName = QStringLiteral("*");
const QStringList kIconPatterns{QStringLiteral("*.ico"), QStringLiteral("*.png"), QStringLiteral("*.svg"),
                                QStringLiteral("*.xpm"), QStringLiteral("*.bmp")};

// One entry of a Windows filter and its Qt form.
struct NameFilter {
    QStringList WindowsPatterns;
    QString Name;     // what the dialog shows: it hides the patterns
    QString QtEntry;  // "Name (patterns)"
    bool Programs = false;
};

QStringList QtPatterns(const QString& windowsPattern)
{
    if (windowsPattern == QLatin1String("*.*") || windowsPattern == QLatin1String(kProgramPattern))
        return {kEveryName};
    if (windowsPattern == kIconPatterns.first())
        return kIconPatterns;
    return {windowsPattern};
}

// Qt reads the patterns from the parentheses, so the description's own ones are replaced.
NameFilter ToNameFilter(const QString& description, const QString& windowsPatterns)
{
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    NameFilter filter;
    QStringList qtPatterns;
    for (const QString& part : windowsPatterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString pattern = part.trimmed();
        filter.WindowsPatterns << pattern;
        filter.Programs = filter.Programs || pattern == QLatin1String(kProgramPattern);
        for (const QString& qtPattern : QtPatterns(pattern))
            if (!qtPatterns.contains(qtPattern))
                qtPatterns << qtPattern;
    }
    filter.Name = description;
    filter.Name.remove(trailingPatterns);
    filter.QtEntry = QStringLiteral("%1 (%2)").arg(filter.Name, qtPatterns.join(QLatin1Char(' ')));
    return filter;
}

QList<NameFilter> ToNameFilters(const QString& windowsFilter)
{
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QList<NameFilter> filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        filters << ToNameFilter(parts[i], parts[i + 1]);
    }
    return filters;
}

// Narrows the listing to programs while a programs filter is selected; the
// installed applications are listed as the menus list them when it picks programs.
class ProgramKindFilter : public ApplicationListing {
public:
    using ApplicationListing::ApplicationListing;

    void SetProgramsOnly(bool programsOnly)
    {
        if (ProgramsOnly == programsOnly)
            return;
        ProgramsOnly = programsOnly;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        if (!ApplicationListing::filterAcceptsRow(row, parent))
            return false;
        if (!ProgramsOnly)
            return true;
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QModelIndex index = files->index(row, 0, parent);
        return files->isDir(index) || IsProgramFile(files->filePath(index));
    }

private:
    bool ProgramsOnly = false;
};

bool IsWildcard(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// The file system model keeps a pointer to its provider: one that outlives every dialog.
ApplicationIcons& ApplicationIconProvider()
{
    static ApplicationIcons icons;
    return icons;
}

bool PicksPrograms(const QList<NameFilter>& filters)
{
    for (const NameFilter& filter : filters)
        if (filter.Programs)
            return true;
    return false;
}

// The views name an entry by its Name, and Qt copies a selected row's shown
// text into the name field: the field gets the file's own name back.
void KeepFileNamesInNameField(QFileDialog& dialog)
{
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>()) {
        if (!name || !view->selectionModel() || view->objectName() == QLatin1String("sidebar"))
            continue;
        QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, name, [view, name] {
            const QModelIndexList rows = view->selectionModel()->selectedRows();
            if (rows.size() == 1 && !rows.first().data(QFileSystemModel::FilePathRole).toString().isEmpty() &&
                !QFileInfo(rows.first().data(QFileSystemModel::FilePathRole).toString()).isDir())
                name->setText(rows.first().data(QFileSystemModel::FileNameRole).toString());
        });
    }
}

// Places for the installed applications beside Qt's own, named as the menus
// name them. The sidebar takes its names from the file system model, which
// names a folder by its file name, so they are set again whenever it does.
void OfferApplicationPlaces(QFileDialog& dialog)
{
    const QList<ApplicationPlace> places = ApplicationPlaces();
    QList<QUrl> urls = dialog.sidebarUrls();
    for (const ApplicationPlace& place : places)
        urls << QUrl::fromLocalFile(place.Folder);
    dialog.setSidebarUrls(urls);
    auto* sidebar = dialog.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    QAbstractItemModel* model = sidebar ? sidebar->model() : nullptr;
    if (!model)
        return;
    const auto rename = [model, places] {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            const QString folder = QDir::cleanPath(index.data(Qt::UserRole + 1).toUrl().toLocalFile());
            for (const ApplicationPlace& place : places)
                if (folder == place.Folder && index.data().toString() != place.Name)
                    model->setData(index, place.Name, Qt::DisplayRole);
        }
    };
    QObject::connect(model, &QAbstractItemModel::dataChanged, &dialog, rename);
    rename();
}

void FollowProgramFilter(QFileDialog& dialog, const QList<NameFilter>& filters)
{
    auto* proxy = new ProgramKindFilter(&dialog);
    proxy->SetListsApplications(PicksPrograms(filters));
    dialog.setProxyModel(proxy);
    const auto follow = [proxy, filters](const QString& selected) {
        bool programs = false;
        for (const NameFilter& filter : filters)
            programs = programs || (filter.Programs && (selected == filter.QtEntry || selected == filter.Name));
        proxy->SetProgramsOnly(programs);
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, proxy, follow);
    follow(dialog.selectedNameFilter());
    // Qt's selecting of each typed prefix mixes the proxy's rows with the
    // model's and leaves "/", "/usr", ... selected, so that a typed full path
    // opened the root folder instead of naming the file: the typed text alone
    // decides.
    if (QLineEdit* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        QObject::disconnect(name, SIGNAL(textChanged(QString)), &dialog, SLOT(_q_autoCompleteFileName(QString)));
    if (PicksPrograms(filters)) {
        KeepFileNamesInNameField(dialog);
        OfferApplicationPlaces(dialog);
        dialog.setIconProvider(&ApplicationIconProvider());
    }
}

// A wildcard initial name acts as a filter, as in the Windows dialog, never as a file name.
void ApplyInitialName(QFileDialog& dialog, const QList<NameFilter>& filters, const QString& initialName)
{
    if (initialName.isEmpty())
        return;
    if (!IsWildcard(initialName)) {
        dialog.selectFile(initialName);
        return;
    }
    for (const NameFilter& filter : filters) {
        if (filter.WindowsPatterns.contains(initialName)) {
            dialog.selectNameFilter(filter.QtEntry);
            return;
        }
    }
    QStringList entries = dialog.nameFilters();
    entries.prepend(initialName);
    dialog.setNameFilters(entries);
    dialog.selectNameFilter(initialName);
}

// The Windows font dialog with CF_NOSCRIPTSEL and without CF_EFFECTS offers
// face, style and size only: Qt's effects and writing-system choice are hidden.
// The sample beside them keeps the height they took, so its text still shows.
void OfferFaceStyleAndSizeOnly(QFontDialog& dialog)
{
    int freedHeight = 0;
    QGroupBox* sample = nullptr;
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>()) {
        if (box->findChildren<QCheckBox*>().isEmpty()) {
            sample = box;
            continue;
        }
        freedHeight += box->sizeHint().height();
        box->hide();
    }
    for (QComboBox* combo : dialog.findChildren<QComboBox*>()) {
        freedHeight += combo->sizeHint().height();
        combo->hide();
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->buddy() == combo) {
                freedHeight += label->sizeHint().height();
                label->hide();
            }
        }
    }
    if (sample)
        sample->setMinimumHeight(qMax(sample->sizeHint().height(), freedHeight));
}

// Qt's size field takes whole points; a size such as 10.5 must be enterable.
QLineEdit* AllowFractionalSizes(QFontDialog& dialog)
{
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        if (qobject_cast<const QIntValidator*>(edit->validator())) {
            static const QRegularExpression size(QStringLiteral("\\d{1,3}(\\.\\d)?"));
            edit->setValidator(new QRegularExpressionValidator(size, edit));
            return edit;
        }
    }
    return nullptr;
}

// A face the machine lacks opens at the face that stands in for it, the one
// the panel draws with, rather than at Qt's first family.
// Qt's dialog finds the font's style by its name ("Normal", "Italic"); a
// family that names its styles otherwise ("Book", "Oblique") or has no
// weight 400 or 700 (Light, Demi) opened on its first style, whatever the
// font's. The style named instead is the one of the font's slant where the
// family has it, then of the nearest weight, then the plainest name.
QString MatchingStyleName(const QFont& font)
{
    QString best;
    std::tuple<bool, int, qsizetype> bestDistance;
    for (const QString& style : QFontDatabase::styles(font.family())) {
        const QFont styled = QFontDatabase::font(font.family(), style, font.pointSize());
        const bool otherSlant = (styled.style() != QFont::StyleNormal) != font.italic();
        const std::tuple<bool, int, qsizetype> distance{otherSlant, qAbs(styled.weight() - font.weight()), style.size()};
        if (best.isEmpty() || distance < bestDistance) {
            best = style;
            bestDistance = distance;
        }
    }
    return best;
}

// Which parts of the font the user chose: a part is chosen when its list is
// clicked (the item shown, too) or when the dialog's font changes in that
// part alone. The style and size Qt moves to with a new face are not chosen.
// The lists are Qt's, in the order it makes them: face, style, size.
class FontPartsChosen {
public:
    FontPartsChosen(QFontDialog& dialog, const QLineEdit* sizeField) : Last(dialog.currentFont())
    {
        const QList<QListView*> lists = dialog.findChildren<QListView*>();
        bool* parts[] = {&Face, &Style, &Size};
        for (int i = 0; i < lists.size() && i < 3; ++i)
            QObject::connect(lists[i], &QAbstractItemView::clicked, &dialog, [part = parts[i]] { *part = true; });
        if (sizeField)
            QObject::connect(sizeField, &QLineEdit::textEdited, &dialog, [this] { Size = true; });
        QObject::connect(&dialog, &QFontDialog::currentFontChanged, &dialog, [this](const QFont& font) { Follow(font); });
    }

    bool Face = false;
    bool Style = false;
    bool Size = false;

private:
    void Follow(const QFont& font)
    {
        if (font.family() != Last.family()) {
            Face = true;
        } else {
            Style = Style || font.weight() != Last.weight() || font.italic() != Last.italic();
            Size = Size || font.pointSize() != Last.pointSize();
        }
        Last = font;
    }

    QFont Last;
};

QFont ShownFont(const FontChoice& current)
{
    QFont font = FromFontChoice(current);
    if (!QFontDatabase::families().contains(font.family()))
        font.setFamily(QFontInfo(font).family());
    if (const QString style = MatchingStyleName(font); !style.isEmpty())
        font.setStyleName(style);
    return font;
}

// A message box wraps its text only where a line may break (spaces, "/",
// "-", between ideographs), so a long folder or file name ran past the box's
// edge and was cut. A zero-width space within such a long run lets it wrap
// there instead; texts without one are shown as they are.
QString WrappableText(const QString& text)
{
    constexpr QChar kBreakOpportunity(0x200B);
    constexpr int kLongestRun = 32;
    QString wrappable;
    int run = 0;
    for (const QChar c : text) {
        wrappable += c;
        const bool breaks = c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('-');
        run = breaks ? 0 : run + 1;
        if (run >= kLongestRun) {
            wrappable += kBreakOpportunity;
            run = 0;
        }
    }
    return wrappable;
}

// The first lines of a report, as many as a message box shows; "…" says
// that the rest is behind the details button.
QString BoundedReport(const QString& message)
{
    QString shown = message.section(QLatin1Char('\n'), 0, kShownReportLines - 1).left(kShownReportCharacters);
    if (shown.size() == message.size())
        return message;
    if (!shown.isEmpty() && shown.back().isHighSurrogate())
        shown.chop(1);
    return shown + QChar(0x2026);
}

// A warning over `parent`: the system's words and the user's names are text,
// never markup; a long text shows its first lines, the whole behind 詳細.
void ShowReport(QWidget* parent, const QString& caption, const QString& message)
{
    QMessageBox box(QMessageBox::Warning, caption, QString(), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    const QString shown = BoundedReport(message);
    box.setText(WrappableText(shown));
    if (shown != message)
        box.setDetailedText(message);
    box.exec();
}

// Qt's file dialog that keeps open on a path the caller refuses, saying why
// over it, so the user chooses again from where they were.
class RefusingFileDialog : public QFileDialog {
public:
    RefusingFileDialog(QWidget* parent, PathRefusal refusal) : QFileDialog(parent), Refusal(std::move(refusal)) {}

    void done(int result) override
    {
        if (result == Accepted && Refusal && !selectedFiles().isEmpty()) {
            if (const QString why = Refusal(selectedFiles().first()); !why.isEmpty()) {
                ShowReport(this, kProgramName, why);
                return;
            }
        }
        QFileDialog::done(result);
    }

private:
    PathRefusal Refusal;
};

}  // namespace

QString ToQtFileFilter(const QString& windowsFilter)
{
    QStringList entries;
    for (const NameFilter& filter : ToNameFilters(windowsFilter))
        entries << filter.QtEntry;
    return entries.join(QStringLiteral(";;"));
}

bool IsProgramFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    return info.isExecutable() || IsDesktopEntryLink(QFile::encodeName(path).toStdString());
}

QString StartFolder(const QString& fieldText, const QString& lastFolder)
{
    QString path = fieldText.trimmed();
    if (path.startsWith(QLatin1Char('"')) || path.startsWith(QLatin1Char('\'')))
        path.remove(0, 1);
    if (path.startsWith(QLatin1Char('/'))) {
        // Arguments after the program may hold slashes of their own: the
        // nearest folder that exists is the path's.
        for (int slash = path.lastIndexOf(QLatin1Char('/')); slash >= 0;
             slash = slash == 0 ? -1 : path.lastIndexOf(QLatin1Char('/'), slash - 1)) {
            const QString folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
            if (QFileInfo(folder).isDir())
                return folder;
        }
    }
    if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir())
        return lastFolder;
    return QDir::homePath();
}

FontChoice ToFontChoice(const QFont& font)
{
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\[\\]]*\\]$"));
    QString face = font.family();
    face.remove(foundry);
    return FontChoice{face, qRound(font.pointSizeF() * 10), font.weight(), font.italic()};
}

QFont FromFontChoice(const FontChoice& choice)
{
    QFont font(choice.Face);
    if (choice.PointSizeTenths > 0)
        font.setPointSizeF(choice.PointSizeTenths / 10.0);
    font.setWeight(static_cast<QFont::Weight>(qBound(1, choice.Weight, 1000)));
    font.setItalic(choice.Italic);
    return font;
}

// None of the pickers asks for an existing file (no OFN_FILEMUSTEXIST), and on
// Linux no default extension is ever appended to the name the user typed.
std::optional<QString> QtCommonDialogs::OpenFile(QWidget* parent, const QString& /*defaultExtension*/,
                                                 const QString& initialName, const QString& filter,
                                                 const QString& currentPath, const PathRefusal& refusal)
{
    RefusingFileDialog dialog(parent, refusal);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QList<NameFilter> filters = ToNameFilters(filter);
    // A first pick of a program with nothing typed starts among the installed applications.
    const bool firstProgramPick = PicksPrograms(filters) && currentPath.trimmed().isEmpty() && LastFolder.isEmpty();
    const QString applications = firstProgramPick ? FirstApplicationFolder() : QString();
    dialog.setDirectory(applications.isEmpty() ? StartFolder(currentPath, LastFolder) : applications);
    dialog.setNameFilter(ToQtFileFilter(filter));
    ApplyInitialName(dialog, filters, initialName);
    FollowProgramFilter(dialog, filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;

    const QString path = dialog.selectedFiles().first();
    LastFolder = QFileInfo(path).absolutePath();
    return path;
}

std::optional<ColorRef> QtCommonDialogs::ChooseColor(QWidget* parent, ColorRef initial)
{
    QColorDialog dialog(ToQColor(initial), parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return ToColorRef(dialog.selectedColor());
}

// Qt's dialog cannot show "no font chosen", so it opens at the current font;
// each part the user did not choose keeps its stored value, so a confirmation
// without a choice changes nothing (not even a face the machine lacks and
// shows under another name).
std::optional<FontChoice> QtCommonDialogs::ChooseFont(QWidget* parent, const FontChoice& current)
{
    QFontDialog dialog(ShownFont(current), parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    OfferFaceStyleAndSizeOnly(dialog);
    const QLineEdit* sizeField = AllowFractionalSizes(dialog);
    const FontPartsChosen parts(dialog, sizeField);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    QFont font = dialog.selectedFont();
    bool isNumber = false;
    const double points = sizeField ? sizeField->text().toDouble(&isNumber) : 0.0;
    if (isNumber && points > 0)
        font.setPointSizeF(points);
    FontChoice chosen = ToFontChoice(font);
    if (!parts.Face)
        chosen.Face = current.Face;
    if (!parts.Size)
        chosen.PointSizeTenths = current.PointSizeTenths;
    if (!parts.Style) {
        chosen.Weight = current.Weight;
        chosen.Italic = current.Italic;
    }
    return chosen;
}

bool QtCommonDialogs::AskYesNo(QWidget* parent, const QString& caption, const QString& question)
{
    QMessageBox box(QMessageBox::Question, caption, question, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void QtCommonDialogs::ReportError(QWidget* parent, const QString& caption, const QString& message)
{
    ShowReport(parent, caption, message);
}
