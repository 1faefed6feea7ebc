// SPDX-License-Identifier: MIT
#include "ApplicationListing.h"
#include "ApplicationPlaces.h"
#include "QtCommonDialogs.h"

#include "ScopedEnv.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <optional>

namespace {

constexpr int kListingTimeoutMs = 5000;
constexpr char kDesktop[] = "XFCE";
const QString kProgramFilter = QStringLiteral("Application Files (*.exe)|*.exe|All Files (*.*)|*.*||");

bool WriteFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The names `proxy` shows for `folder` of `files`, once the model has read it.
QStringList ShownNames(QFileSystemModel& files, QAbstractProxyModel& proxy, const QString& folder)
{
    const QModelIndex source = files.index(folder);
    if (!QTest::qWaitFor([&] { return files.rowCount(source) > 0 && !files.canFetchMore(source); }, kListingTimeoutMs))
        return {QStringLiteral("(never listed)")};
    const QModelIndex shown = proxy.mapFromSource(source);
    QStringList names;
    for (int row = 0; row < proxy.rowCount(shown); ++row)
        names << proxy.index(row, 0, shown).data().toString();
    names.sort();
    return names;
}

// The names of `folder`'s rows in the order a view of `proxy` shows them.
QStringList NamesInViewOrder(QFileSystemModel& files, QAbstractProxyModel& proxy, const QString& folder,
                             int expectedRows)
{
    const QModelIndex source = files.index(folder);
    QStringList names;
    // The caller compares what was seen last, so a timeout shows in its message.
    (void)QTest::qWaitFor(
        [&] {
            const QModelIndex shown = proxy.mapFromSource(source);
            names.clear();
            for (int row = 0; row < proxy.rowCount(shown); ++row)
                names << proxy.index(row, 0, shown).data().toString();
            return names.size() == expectedRows && !files.canFetchMore(source);
        },
        kListingTimeoutMs);
    return names;
}

// Opens the program picker and hands its dialog to `handle`, which accepts
// or cancels it; gives back what the picker gave.
std::optional<QString> PickProgramWith(const std::function<void(QFileDialog&)>& handle)
{
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = nullptr;
        const auto opened = [&dialog] {
            return (dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) != nullptr;
        };
        if (QTest::qWaitFor(opened, kListingTimeoutMs))
            handle(*dialog);
    });
    QtCommonDialogs dialogs;
    return dialogs.OpenFile(nullptr, "exe", "*.exe", kProgramFilter, QString());
}

}  // namespace

class TestApplicationListing : public QObject {
    Q_OBJECT
private slots:
    void ListsEntriesAsTheMenusDo_data();
    void ListsEntriesAsTheMenusDo();
    void FileDialogOffersTheApplicationsByName();
    void FileDialogSortsTheApplicationsByTheirNames();
};

// Each row is one file beside a plain entry that is always listed as "Always".
void TestApplicationListing::ListsEntriesAsTheMenusDo_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("keys");  // after the [Desktop Entry] header, Type and Exec
    QTest::addColumn<QString>("shown");    // empty: hidden

    QTest::newRow("translated-name") << "tool.desktop" << QByteArray("Name=Tool\nName[ja]=道具") << "道具";
    QTest::newRow("untranslated-name") << "tool.desktop" << QByteArray("Name=Tool") << "Tool";
    QTest::newRow("no-display") << "tool.desktop" << QByteArray("Name=Tool\nNoDisplay=true") << "";
    QTest::newRow("hidden") << "tool.desktop" << QByteArray("Name=Tool\nHidden=true") << "";
    QTest::newRow("try-exec-missing") << "tool.desktop" << QByteArray("Name=Tool\nTryExec=/no/such/tool") << "";
    QTest::newRow("try-exec-present") << "tool.desktop" << QByteArray("Name=Tool\nTryExec=/bin/true") << "Tool";
    QTest::newRow("only-show-in-another-desktop") << "tool.desktop" << QByteArray("Name=Tool\nOnlyShowIn=GNOME;") << "";
    QTest::newRow("only-show-in-this-desktop") << "tool.desktop" << QByteArray("Name=Tool\nOnlyShowIn=GNOME;XFCE;")
                                               << "Tool";
    QTest::newRow("not-show-in-this-desktop") << "tool.desktop" << QByteArray("Name=Tool\nNotShowIn=KDE;XFCE") << "";
    QTest::newRow("not-show-in-another-desktop") << "tool.desktop" << QByteArray("Name=Tool\nNotShowIn=KDE;") << "Tool";
    QTest::newRow("no-display-false") << "tool.desktop" << QByteArray("Name=Tool\nNoDisplay=false") << "Tool";
    QTest::newRow("unreadable-entry-by-file-name") << "broken.desktop" << QByteArray("\xff\xfe") << "broken.desktop";
    QTest::newRow("other-file-by-its-name") << "notes.txt" << QByteArray("Name=Tool") << "notes.txt";
}

void TestApplicationListing::ListsEntriesAsTheMenusDo()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, keys);
    QFETCH(QString, shown);

    const ScopedEnv language("LANGUAGE", QByteArray("ja"));
    const ScopedEnv desktop("XDG_CURRENT_DESKTOP", QByteArray("X-Other:") + kDesktop);
    QTemporaryDir folder;
    const QByteArray header = "[Desktop Entry]\nType=Application\nExec=/bin/true\n";
    QVERIFY(WriteFile(folder.filePath("always.desktop"), header + "Name=Always\n"));
    QVERIFY(WriteFile(folder.filePath(fileName), keys.startsWith('\xff') ? keys : header + keys + "\n"));

    QFileSystemModel files;
    files.setRootPath(folder.path());
    ApplicationListing listing;
    listing.setSourceModel(&files);
    QStringList expected{QStringLiteral("Always")};
    if (!shown.isEmpty())
        expected << shown;
    expected.sort();
    QCOMPARE(ShownNames(files, listing, folder.path()), expected);
}

// A first pick of a program starts among the system's applications, lists
// them by name, offers both places by their names, and gives back the
// entry's path when one is picked by its name.
void TestApplicationListing::FileDialogOffersTheApplicationsByName()
{
    const ScopedEnv language("LANGUAGE", QByteArray("ja"));
    QTemporaryDir system, own;
    const ScopedEnv dataDirs("XDG_DATA_DIRS", system.path().toUtf8());
    const ScopedEnv dataHome("XDG_DATA_HOME", own.path().toUtf8());
    QVERIFY(QDir(system.path()).mkdir("applications") && QDir(own.path()).mkdir("applications"));
    const QString applications = system.filePath("applications");
    const QString entry = applications + QStringLiteral("/tool.desktop");
    QVERIFY(WriteFile(entry, "[Desktop Entry]\nType=Application\nExec=/bin/true\nName=Tool\nName[ja]=道具\n"));
    QVERIFY(WriteFile(applications + QStringLiteral("/quiet.desktop"),
                      "[Desktop Entry]\nType=Application\nExec=/bin/true\nName=Quiet\nNoDisplay=true\n"));

    QString startedIn, typedName;
    QStringList listed, places;
    const std::optional<QString> picked = PickProgramWith([&](QFileDialog& dialog) {
        startedIn = dialog.directory().absolutePath();
        auto* proxy = dialog.proxyModel();
        auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
        listed = ShownNames(*files, *proxy, applications);
        const auto* sidebar = dialog.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
        for (int row = 0; sidebar && row < sidebar->model()->rowCount(); ++row)
            places << sidebar->model()->index(row, 0).data().toString();
        for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>(QStringLiteral("listView")))
            view->setCurrentIndex(proxy->mapFromSource(files->index(entry)));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        typedName = name->text();
        static_cast<QDialog&>(dialog).accept();
    });

    QCOMPARE(startedIn, applications);
    QCOMPARE(listed, QStringList{QStringLiteral("道具")});
    QVERIFY2(places.contains(kApplicationsPlaceName) && places.contains(kOwnApplicationsPlaceName),
             qPrintable(places.join(QLatin1Char(','))));
    QCOMPARE(typedName, QStringLiteral("tool.desktop"));
    QCOMPARE(picked.value_or(QString()), entry);
}

// Folders first, then the entries by the names shown: by file name the
// order would be Zebra, 道具, Apple.
void TestApplicationListing::FileDialogSortsTheApplicationsByTheirNames()
{
    const ScopedEnv language("LANGUAGE", QByteArray("ja"));
    QTemporaryDir system, own;
    const ScopedEnv dataDirs("XDG_DATA_DIRS", system.path().toUtf8());
    const ScopedEnv dataHome("XDG_DATA_HOME", own.path().toUtf8());
    const QString applications = system.filePath("applications");
    QVERIFY(QDir(system.path()).mkpath("applications/kde4") && QDir(own.path()).mkdir("applications"));
    const QByteArray header = "[Desktop Entry]\nType=Application\nExec=/bin/true\n";
    QVERIFY(WriteFile(applications + "/a.desktop", header + "Name=Zebra\n"));
    QVERIFY(WriteFile(applications + "/m.desktop", header + "Name=Tool\nName[ja]=道具\n"));
    QVERIFY(WriteFile(applications + "/z.desktop", header + "Name=Apple\n"));

    QStringList shown;
    PickProgramWith([&](QFileDialog& dialog) {
        auto* proxy = dialog.proxyModel();
        auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
        shown = NamesInViewOrder(*files, *proxy, applications, 4);
        dialog.reject();
    });
    const QStringList expected{QStringLiteral("kde4"), QStringLiteral("Apple"), QStringLiteral("Zebra"),
                               QStringLiteral("道具")};
    QCOMPARE(shown, expected);
}

QTEST_MAIN(TestApplicationListing)
#include "tst_ApplicationListing.moc"
