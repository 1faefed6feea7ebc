// SPDX-License-Identifier: MIT
#include "ProgramAddition.h"

#include "ProgramRegistration.h"

#include <QFile>

namespace {

// Registers one file in the launcher data and words the outcome as a single line for the user.
// AddProgram finds a free place, then asks whether the file can be registered, and writes to the
// data only when both succeed; each refusal returns early with its own line. The two RefusalLine
// overloads word the refusals of the file and of the place.
const QString kOnPageText = QStringLiteral("ページ %1 の %2 番目に登録しました");
const QString kOnQuickText = QStringLiteral("Quick %1 に登録しました");
const QString kNotAProgramText =
    QStringLiteral("%1 は起動できるプログラムでもデスクトップ エントリでもないため、登録できません。");
const QString kPageFullText = QStringLiteral("ページ %1 には空きがないため、登録できません。");
const QString kNoPageWithRoomText = QStringLiteral("どのページにも空きがないため、登録できません。");
const QString kQuickRegisteredText =
    QStringLiteral("Quick %1 は登録済みのため、登録できません（置き換えはしません）。");
const QString kSaveFailedText = QStringLiteral("%1 を保存できませんでした: %2");
const QString kDialogOpenText = QStringLiteral("パネルのダイアログが開いているため、登録できません。");

// The refusals of the registration rule are written for a message box, and
// a file's name may hold any control character: the answer is one line.
QString OneLine(QString text)
{
    // Goes before the loop, which would otherwise turn line breaks into question marks instead of
    // blanks.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('?');
    return text;
}

QString RefusalLine(const ProgramRegistration& registration, const QString& path)
{
    // RegistrationOf gives this refusal no reason text, so the wording comes from here; the other
    // refusals bring their own.
    if (registration.Refusal == RegistrationRefusal::NotAProgram)
        return OneLine(kNotAProgramText.arg(path));
    return OneLine(registration.Reason);
}

QString RefusalLine(const Placement& place, const PlacementTarget& target)
{
    switch (place.Refusal) {
    case PlacementRefusal::PageFull: return kPageFullText.arg(target.Number);
    case PlacementRefusal::QuickRegistered: return kQuickRegisteredText.arg(target.Number);
    default: return kNoPageWithRoomText;
    }
}

}  // namespace

// The place is looked for first: a full page is refused without reading the file.
ProgramAddition AddProgram(LauncherData& data, const QString& path, const PlacementTarget& target)
{
    ProgramAddition addition;
    addition.Place = FindPlacement(data, target);
    if (!addition.Place.Found()) {
        addition.Line = RefusalLine(addition.Place, target);
        return addition;
    }
    const ProgramRegistration registration = RegistrationOf(path);
    if (!registration.Accepted()) {
        addition.Line = RefusalLine(registration, path);
        return addition;
    }
    // Both checks have passed; the data is first changed by the call below.
    addition.Added = true;
    RegisterAt(data, addition.Place, registration.Name.c_str(), registration.Link.c_str());
    // Places count from 0 and the text from 1: page index 0 with position index 4 reads as page 1,
    // place 5.
    addition.Line = addition.Place.IsQuick()
                        ? kOnQuickText.arg(addition.Place.Quick + 1)
                        : kOnPageText.arg(addition.Place.Page + 1).arg(addition.Place.Position + 1);
    return addition;
}

QString SaveFailureLine(const char* fileName, const std::string& reason)
{
    // One arg call fills both places at once, so a "%2" inside the file name would not be taken
    // for a placeholder.
    return kSaveFailedText.arg(QString::fromLatin1(fileName), QString::fromLocal8Bit(reason.c_str()));
}

QString DialogOpenLine() { return kDialogOpenText; }
