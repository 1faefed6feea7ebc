// SPDX-License-Identifier: MIT
#include "PanelInstance.h"
#include "WindowPlacement.h"

#include "ScopedEnv.h"
#include "UnprivilegedChild.h"

#include <QtTest>
#include <QWidget>

#include <climits>
#include <csignal>
#include <thread>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// Checks how panels started on one data folder find each other: the first holds a lock file and
// listens on a socket, and later ones, refused the lock, send it requests. Some tests write raw
// bytes to that socket, others ask through a second PanelInstance. The listening side is served by
// the event loop of the test's own thread, so events must run before a callback's effect can be
// seen. init() gives each test a fresh runtime folder, which keeps sockets of earlier tests out of
// sight. The last test stands apart and moves a window back onto the screen.
class TestPanelInstance : public QObject {
    Q_OBJECT
private slots:
    void init();
    void lockIsPerDataFolder();
    void lockDiesWithItsProcess();
    void lockFileOfAnotherUserStillGuards_data();
    void lockFileOfAnotherUserStillGuards();
    void onlyTheFixedRequestIsAnswered_data();
    void onlyTheFixedRequestIsAnswered();
    void addRequestIsTakenOnlyWhole_data();
    void addRequestIsTakenOnlyWhole();
    void askToAddCarriesThePathAndTheAnswer();
    void addAnswerIsReadOnlyWhenWellFormed_data();
    void addAnswerIsReadOnlyWhenWellFormed();
    void laterStartReadsTheRunningDisplay();
    void channelFolderOthersMayEnterIsNotUsed();
    void bringIntoViewReturnsAWindowOffEveryScreen_data();
    void bringIntoViewReturnsAWindowOffEveryScreen();

private:
    // Declared before RuntimeVariable so that the variable's scope ends first and never names a
    // folder that is already gone.
    std::unique_ptr<QTemporaryDir> Runtime;
    std::unique_ptr<ScopedEnv> RuntimeVariable;
};

namespace {

// PanelInstance is given its data folder with a slash at the end.
std::string FolderOf(const QTemporaryDir& dir) { return dir.path().toStdString() + "/"; }

// The listening panel makes this folder below XDG_RUNTIME_DIR for its socket.
QString ChannelFolder(const QTemporaryDir& runtime) { return runtime.filePath("kestrapad"); }

// The one socket the listening panel made.
QString ChannelSocket(const QTemporaryDir& runtime)
{
    // QDir lists sockets under the System flag. Anything but exactly one entry gives an empty
    // string, which callers read as "no channel".
    const QStringList sockets = QDir(ChannelFolder(runtime)).entryList(QDir::System | QDir::Files);
    return sockets.size() == 1 ? ChannelFolder(runtime) + "/" + sockets[0] : QString();
}

// Sends `bytes` and waits, handling events, until the panel's side has
// closed the connection: it has then answered (or dropped) the request.
// What it sent back meanwhile goes to `answer`.
bool SendAndWaitForClose(const QString& socketPath, const QByteArray& bytes, QByteArray* answer = nullptr)
{
    // Non-blocking, because the panel answers on this same thread: a recv that waited would keep
    // the panel's events from running, and neither side would get on.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = socketPath.toLocal8Bit();
    // The extra byte is the null that QByteArray keeps behind its data. Path and null together
    // have to fit into sun_path.
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()) + 1);
    bool closed = false;
    // Connecting succeeds as soon as the connection is queued, before the panel has accepted it,
    // so no events are needed up to here. A partial send counts as failure, and MSG_NOSIGNAL turns
    // a closed peer into an error instead of a signal that ends the test.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        (bytes.isEmpty() || send(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()), MSG_NOSIGNAL) == bytes.size())) {
        shutdown(fd, SHUT_WR);  // nothing more comes: a request cut short stays cut short
        // Keeps a panel that never closes from hanging the test; the function then returns false.
        QDeadlineTimer deadline(10000);
        while (!closed && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            char chunk[512];
            const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
            // Zero means the other side has closed. With nothing to read yet recv gives -1, and
            // the loop goes round again.
            closed = got == 0;
            if (got > 0 && answer)
                answer->append(chunk, static_cast<int>(got));
        }
    }
    close(fd);
    return closed;
}

// Puts kind and number into one word, such as "quick-3", so that a failed QCOMPARE prints
// something readable.
QString NameOf(const PlacementTarget& target)
{
    switch (target.Kind) {
    case PlacementKind::FirstPageWithRoom: return QStringLiteral("any-page");
    case PlacementKind::Page: return QStringLiteral("page-%1").arg(target.Number);
    case PlacementKind::Quick: return QStringLiteral("quick-%1").arg(target.Number);
    }
    return QString();
}

// Builds the message of an add request: "kestrapad: add to page 2", a line break, the path and a
// null. The null marks the end because a path may itself contain line breaks.
QByteArray AddText(const char* target, const QByteArray& path)
{
    return QByteArray("kestrapad: add ") + target + "\n" + path + QByteArray(1, '\0');
}

// A path of `length` bytes.
QByteArray PathOfLength(int length) { return "/" + QByteArray(length - 1, 'a'); }

// Short names for the requests, which lets the tests compare whole lists of calls.
QString NameOf(PanelRequest request)
{
    switch (request) {
    case PanelRequest::ComeIntoView: return QStringLiteral("view");
    case PanelRequest::ReadFilesAgain: return QStringLiteral("read");
    case PanelRequest::Close: return QStringLiteral("close");
    }
    return QString();
}

}  // namespace

void TestPanelInstance::init()
{
    // Ended before the new setting is made. A plain assignment would build the new object first
    // and destroy the old one after it, and whatever the old one restores would then undo the new
    // value.
    RuntimeVariable.reset();
    Runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(Runtime->isValid());
    RuntimeVariable = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", Runtime->path().toLocal8Bit());
}

void TestPanelInstance::lockIsPerDataFolder()
{
    QTemporaryDir data;
    QTemporaryDir portable;
    // Held by pointer so that the lock can be given up in the middle of the test.
    auto first = std::make_unique<PanelInstance>(FolderOf(data));
    QVERIFY(first->IsFirst());
    QVERIFY(QFileInfo::exists(data.filePath(PanelInstance::LockFileName())));
    // Refused even within one process. A lock that belongs to the process as a whole would be
    // granted a second time here.
    QVERIFY(!PanelInstance(FolderOf(data)).IsFirst());
    QVERIFY(PanelInstance(FolderOf(portable)).IsFirst());
    first.reset();
    QVERIFY(PanelInstance(FolderOf(data)).IsFirst());
}

void TestPanelInstance::lockDiesWithItsProcess()
{
    QTemporaryDir data;
    // Through this pipe the child reports that it holds the lock; without it the parent could test
    // too early and take the lock itself.
    int ready[2];
    QVERIFY(pipe(ready) == 0);
    const pid_t child = fork();
    if (child == 0) {
        PanelInstance held(FolderOf(data));
        // Comes before the report, so the socket exists by the time the parent reads the answer.
        held.Listen([](PanelRequest) {});
        const char answer = held.IsFirst() ? 'y' : 'n';
        (void)!write(ready[1], &answer, 1);
        // Keeps lock and socket until SIGKILL arrives, which runs no destructor and so leaves the
        // socket file behind. Should pause() return, _exit still skips the clean-up that belongs
        // to the parent's test.
        pause();
        _exit(0);
    }
    // With the parent's writing end closed, a child that dies early makes the read return 0
    // instead of waiting forever.
    close(ready[1]);
    char answer = 0;
    QCOMPARE(read(ready[0], &answer, 1), ssize_t(1));
    close(ready[0]);
    QCOMPARE(answer, 'y');
    QVERIFY(!PanelInstance(FolderOf(data)).IsFirst());
    kill(child, SIGKILL);
    // Once the child has been waited for, its open files are closed, so the next check does not
    // race with its end.
    QCOMPARE(waitpid(child, nullptr, 0), child);
    QVERIFY2(PanelInstance(FolderOf(data)).IsFirst(), "the killed panel's lock outlived it");

    // Its channel's socket is left behind; the next panel listens all the same.
    QVERIFY2(!ChannelSocket(*Runtime).isEmpty(), "the killed panel left no socket to be in the way");
    PanelInstance next(FolderOf(data));
    QVERIFY(next.IsFirst());
    int calls = 0;
    next.Listen([&calls](PanelRequest) { ++calls; });
    QVERIFY2(PanelInstance(FolderOf(data)).AskRunning(PanelRequest::ComeIntoView), "the next panel's channel does not answer");
    // AskRunning returns before the callback has run on this thread; the macro runs the event loop
    // until it has.
    QTRY_COMPARE(calls, 1);
}

void TestPanelInstance::lockFileOfAnotherUserStillGuards_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");  // the first start's lock, then a second start's in the same folder

    // A file that may only be read is enough to take the lock, and to be refused it the second
    // time.
    QTest::newRow("readable-only") << 0644 << "first,second-refused";
    // The other user cannot open the file at all, so the start has to say that it cannot guard the
    // folder.
    QTest::newRow("neither-readable-nor-writable") << 0600 << "unguarded";
}

// The lock file belongs to the test's user (root, as a root run leaves it),
// the starts run as another user in a folder both may write.
void TestPanelInstance::lockFileOfAnotherUserStillGuards()
{
    QFETCH(int, mode);
    QFETCH(QString, expected);
    // Only root can make a file and then continue as a different user.
    if (!RunningAsRoot())
        QSKIP("a lock file of another user is made by root");

    QTemporaryDir data;
    QVERIFY(chmod(data.path().toLocal8Bit().constData(), 0777) == 0);
    const QString lockPath = data.filePath(PanelInstance::LockFileName());
    QFile lock(lockPath);
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.close();
    // Set explicitly, because the mode the file was created with depends on the umask.
    QVERIFY(chmod(lockPath.toLocal8Bit().constData(), static_cast<mode_t>(mode)) == 0);

    std::string seen;
    // Both starts run in the same child, the second while the first still holds its lock; the
    // verdict returns as text.
    const int result = InChildProcess(true, [&](std::string& text) {
        PanelInstance first(FolderOf(data));
        // A start that cannot guard must not claim to be the first, and its reason must begin with
        // the lock file's path: find() gives 0 only for a match at the very start. Either lapse
        // yields "unguarded-but-first".
        if (!first.CanGuard()) {
            text = first.IsFirst() || first.GuardFailure().find(lockPath.toStdString()) != 0 ? "unguarded-but-first"
                                                                                            : "unguarded";
            return 0;
        }
        const PanelInstance second(FolderOf(data));
        // "second-refused" requires that the second start could use the lock file and found it
        // taken; one that cannot guard at all does not count as refused.
        text = std::string(first.IsFirst() ? "first" : "not-first") + "," +
               (second.IsFirst() || !second.CanGuard() ? "second-not-refused" : "second-refused");
        return 0;
    }, seen);
    QCOMPARE(result, 0);
    QCOMPARE(QString::fromStdString(seen), expected);
}

void TestPanelInstance::onlyTheFixedRequestIsAnswered_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QStringList>("answered");
    const QStringList none;
    QTest::newRow("come-into-view") << QByteArray("kestrapad: come into view\n") << QStringList{"view"};
    QTest::newRow("read-the-files-again") << QByteArray("kestrapad: read the files again\n") << QStringList{"read"};
    QTest::newRow("close") << QByteArray("kestrapad: close\n") << QStringList{"close"};
    // The message is judged as a whole: a valid first line does not count when more follows it.
    QTest::newRow("request-with-more") << QByteArray("kestrapad: come into view\nrm -rf ~\n") << none;
    QTest::newRow("two-requests") << QByteArray("kestrapad: close\nkestrapad: close\n") << none;
    QTest::newRow("other-text") << QByteArray("kestrapad: open /etc/passwd\n") << none;
    QTest::newRow("start-of-request-only") << QByteArray("kestr") << none;
    // The line break belongs to the request. The sender has closed its side by then, so the panel
    // knows that no more will come.
    QTest::newRow("request-without-its-end") << QByteArray("kestrapad: close") << none;
    QTest::newRow("nothing") << QByteArray() << none;
}

void TestPanelInstance::onlyTheFixedRequestIsAnswered()
{
    QFETCH(QByteArray, sent);
    QFETCH(QStringList, answered);

    QTemporaryDir data;
    PanelInstance running(FolderOf(data));
    QVERIFY(running.IsFirst());
    QStringList calls;
    running.Listen([&calls](PanelRequest request) { calls << NameOf(request); });
    const QString socketPath = ChannelSocket(*Runtime);
    QVERIFY2(!socketPath.isEmpty(), "no channel was made");
    struct stat folder;
    QVERIFY(stat(ChannelFolder(*Runtime).toLocal8Bit().constData(), &folder) == 0);
    // The mask drops the file type bits. Mode 0700 lets only the owner reach the socket.
    QCOMPARE(folder.st_mode & 0777, mode_t(0700));

    QVERIFY2(SendAndWaitForClose(socketPath, sent), "the panel kept the connection open");
    // No waiting is needed here, since the closed connection shows that the panel is done with the
    // request.
    QCOMPARE(calls, answered);

    // A later start of the same folder asks through the same channel.
    PanelInstance later(FolderOf(data));
    QVERIFY(!later.IsFirst());
    // Also shows that a dropped request leaves the channel working: after "other-text" the calls
    // are just "read", after "come-into-view" they are "view" and "read".
    QVERIFY(later.AskRunning(PanelRequest::ReadFilesAgain));
    QTRY_COMPARE(calls, answered + QStringList{"read"});
}

void TestPanelInstance::addRequestIsTakenOnlyWhole_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QString>("target");  // the target the panel was asked for, empty for none
    QTest::addColumn<QByteArray>("path");

    const QByteArray tool("/usr/bin/tool");
    QTest::newRow("page") << AddText("to page 2", tool) << "page-2" << tool;
    QTest::newRow("first-page-with-room") << AddText("to the first page with room", tool) << "any-page" << tool;
    QTest::newRow("quick") << AddText("as quick 3", tool) << "quick-3" << tool;
    // PATH_MAX counts the terminating null, so the longest path has one byte less; the row
    // "path-past-the-bound" sends exactly one byte more than this.
    const QByteArray longest = PathOfLength(PATH_MAX - 1);
    QTest::newRow("longest-path") << AddText("to page 5", longest) << "page-5" << longest;
    // What follows the break looks like a line of its own. It has to arrive as part of the path
    // and not be split off.
    const QByteArray lineBreak("/tmp/a\n0,0,x,/bin/sh,");
    QTest::newRow("line-break-in-path-stays-in-the-path") << AddText("to page 1", lineBreak) << "page-1" << lineBreak;

    const QByteArray none;
    QTest::newRow("path-past-the-bound") << AddText("to page 5", PathOfLength(PATH_MAX)) << "" << none;
    QTest::newRow("relative-path") << AddText("to page 1", "bin/tool") << "" << none;
    QTest::newRow("empty-path") << AddText("to page 1", "") << "" << none;
    // Pages run from 1 to 5: page 5 is taken above, 0 and 6 are refused. In the same way quick 3
    // is taken and quick 4 is not.
    QTest::newRow("page-out-of-range") << AddText("to page 6", tool) << "" << none;
    QTest::newRow("page-zero") << AddText("to page 0", tool) << "" << none;
    QTest::newRow("quick-out-of-range") << AddText("as quick 4", tool) << "" << none;
    // The number is a single digit, so "02" is refused although its value would be in range.
    QTest::newRow("page-in-two-digits") << AddText("to page 02", tool) << "" << none;
    QTest::newRow("other-target") << AddText("to the desktop", tool) << "" << none;
    // Nothing may follow the null, be it loose bytes or, as in the next row, a second complete
    // request.
    QTest::newRow("bytes-after-the-path") << AddText("to page 1", tool) + "rm -rf ~" << "" << none;
    QTest::newRow("two-requests") << AddText("to page 1", tool) + AddText("to page 2", tool) << "" << none;
    // chopped(1) takes away just the null, which leaves a path that may have been cut short.
    QTest::newRow("path-without-its-end") << AddText("to page 1", tool).chopped(1) << "" << none;
    QTest::newRow("target-line-only") << QByteArray("kestrapad: add to page 1\n") << "" << none;
    QTest::newRow("no-line-end") << QByteArray("kestrapad: add to page 1") << "" << none;
}

// Each row through the running panel's own channel: whole requests reach the
// panel and are answered, anything else is dropped without an answer.
void TestPanelInstance::addRequestIsTakenOnlyWhole()
{
    QFETCH(QByteArray, sent);
    QFETCH(QString, target);
    QFETCH(QByteArray, path);

    QTemporaryDir data;
    PanelInstance running(FolderOf(data));
    QVERIFY(running.IsFirst());
    QStringList asked;
    QByteArray askedPath;
    // Plain requests go into the same list as add requests, so one taken for the other kind would
    // show up in the comparison.
    running.Listen([&asked](PanelRequest request) { asked << NameOf(request); },
                   [&](const AddRequest& request) {
                       asked << NameOf(request.Target);
                       askedPath = QByteArray::fromStdString(request.Path);
                       return AddAnswer{true, "added"};
                   });
    QByteArray answer;
    QVERIFY2(SendAndWaitForClose(ChannelSocket(*Runtime), sent, &answer), "the panel kept the connection open");
    QCOMPARE(asked, target.isEmpty() ? QStringList() : QStringList{target});
    QCOMPARE(askedPath, path);
    // The first line carries the verdict, here from `true`, and the second the panel's own text,
    // which happens to be "added" too.
    QCOMPARE(answer, target.isEmpty() ? QByteArray() : QByteArray("kestrapad: added\nadded\n"));
}

// The path goes as it is, a line break included; the answer comes back as one line.
void TestPanelInstance::askToAddCarriesThePathAndTheAnswer()
{
    QTemporaryDir data;
    PanelInstance running(FolderOf(data));
    AddRequest seen;
    int calls = 0;
    running.Listen([](PanelRequest) {}, [&](const AddRequest& request) {
        seen = request;
        ++calls;
        // The path brings its line break into the answer, which has to be a single line.
        return AddAnswer{false, "refused: " + request.Path};
    });

    const PanelInstance later(FolderOf(data));
    const AddRequest request{"/tmp/odd\nname", PlacementTarget{PlacementKind::Quick, 2}};
    AddAnswer answer;
    bool answered = false;
    // The later start waits for its answer while the panel's loop runs here.
    std::thread asking([&] { answered = later.AskToAdd(request, answer); });
    // Runs the event loop in which the panel takes the request; the other thread is waiting for
    // just that.
    QTRY_COMPARE(calls, 1);
    // The loop no longer runs during the join, so the answer must have left in the same turn that
    // called the callback. `answered` and `answer` are written by the other thread and may be read
    // only after this.
    asking.join();
    QVERIFY(answered);
    QCOMPARE(seen.Path, request.Path);
    QCOMPARE(NameOf(seen.Target), QStringLiteral("quick-2"));
    QCOMPARE(answer.Added, false);
    // The path reached the panel unchanged, but in the answer line the break was replaced by a
    // question mark.
    QCOMPARE(answer.Line, std::string("refused: /tmp/odd?name"));

    // A relative path, a page past 5 and a path with a null inside; the length 8 keeps the "b"
    // behind that null. No event loop runs here, so the asking side has to turn them down itself,
    // and the count stays at 1.
    for (const AddRequest& malformed : {AddRequest{"tmp/relative", {}}, AddRequest{"/tmp/x", {PlacementKind::Page, 6}},
                                        AddRequest{std::string("/tmp/a\0b", 8), {}}}) {
        QVERIFY(!later.AskToAdd(malformed, answer));
    }
    QCOMPARE(calls, 1);
}

void TestPanelInstance::addAnswerIsReadOnlyWhenWellFormed_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("added") << QByteArray("kestrapad: added\nページ 2 の 4 番目に登録しました\n") << true << true
                           << QByteArray("ページ 2 の 4 番目に登録しました");
    QTest::newRow("refused") << QByteArray("kestrapad: refused\nno room\n") << true << false << QByteArray("no room");
    // The bound is inclusive: a line of exactly this length is read, and one more "x" makes the
    // whole answer invalid.
    const QByteArray longest(int(kLongestAnswerLine), 'x');
    QTest::newRow("longest-line") << "kestrapad: added\n" + longest + "\n" << true << true << longest;
    QTest::newRow("line-past-the-bound") << "kestrapad: added\n" + longest + "x\n" << false << false << QByteArray();
    QTest::newRow("no-line-end") << QByteArray("kestrapad: added\nok") << false << false << QByteArray();
    QTest::newRow("two-lines") << QByteArray("kestrapad: added\nok\nmore\n") << false << false << QByteArray();
    // A terminal would obey this escape sequence instead of showing it, so the line is refused and
    // not merely cleaned.
    QTest::newRow("control-character") << QByteArray("kestrapad: added\n\x1b[2Jok\n") << false << false << QByteArray();
    // The verdict alone is not enough; the line with the text must follow it.
    QTest::newRow("empty") << QByteArray("kestrapad: refused\n") << false << false << QByteArray();
    QTest::newRow("other-first-line") << QByteArray("kestrapad: maybe\nok\n") << false << false << QByteArray();
    QTest::newRow("nothing") << QByteArray() << false << false << QByteArray();
}

void TestPanelInstance::addAnswerIsReadOnlyWhenWellFormed()
{
    QFETCH(QByteArray, received);
    QFETCH(bool, wellFormed);
    QFETCH(bool, added);
    QFETCH(QByteArray, line);

    AddAnswer answer;
    const MessageState state = ReadAddAnswer(received.toStdString(), answer);
    // Any state other than Complete counts as not well formed, whatever the cause.
    QCOMPARE(state == MessageState::Complete, wellFormed);
    if (wellFormed) {
        QCOMPARE(answer.Added, added);
        QCOMPARE(QByteArray::fromStdString(answer.Line), line);
        // Reading and writing are exact opposites: the answer just read gives back the received
        // bytes.
        QCOMPARE(QByteArray::fromStdString(AddAnswerText(answer)), received);
    }
}

// A later start learns where the first one shows its panel.
void TestPanelInstance::laterStartReadsTheRunningDisplay()
{
    QTemporaryDir data;
    PanelInstance running(FolderOf(data));
    QVERIFY(running.IsFirst());
    // Until the running panel has recorded its display, a later start gets an empty string.
    QCOMPARE(PanelInstance(FolderOf(data)).RunningDisplay(), std::string());
    running.RecordDisplay(":12");
    QCOMPARE(PanelInstance(FolderOf(data)).RunningDisplay(), std::string(":12"));
    // Shorter than the value before it. If the old text were only written over in place, ":12"
    // would turn into ":32".
    running.RecordDisplay(":3");
    QCOMPARE(PanelInstance(FolderOf(data)).RunningDisplay(), std::string(":3"));
    // The running panel gets nothing back for itself; the value is meant for starts that were
    // refused the lock.
    QCOMPARE(running.RunningDisplay(), std::string());
}

void TestPanelInstance::channelFolderOthersMayEnterIsNotUsed()
{
    QVERIFY(QDir(Runtime->path()).mkdir("kestrapad"));
    // A folder of that name is already there with a mode that lets other users enter. The panel
    // neither uses it nor makes a socket in it.
    QVERIFY(chmod(ChannelFolder(*Runtime).toLocal8Bit().constData(), 0755) == 0);
    QTemporaryDir data;
    PanelInstance running(FolderOf(data));
    running.Listen([](PanelRequest) {});
    QCOMPARE(ChannelSocket(*Runtime), QString());
    // The lock is still held, but without a channel the request cannot be delivered, and the
    // caller learns this from the false result.
    QVERIFY(!PanelInstance(FolderOf(data)).AskRunning(PanelRequest::ComeIntoView));
}

void TestPanelInstance::bringIntoViewReturnsAWindowOffEveryScreen_data()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("on-screen-stays") << QPoint(30, 40) << QPoint(30, 40);
    // Only 11 columns of the 184 remain visible, yet that is enough to leave the window where the
    // user put it.
    QTest::newRow("partly-on-screen-stays") << QPoint(screen.right() - 10, 40) << QPoint(screen.right() - 10, 40);
    // QRect::right() is left + width - 1, hence the + 1. On a 1920 by 1080 area starting at 0,0
    // the expected corner is 1920 - 184 = 1736 and 1080 - 260 = 820, so the window ends flush with
    // the lower right corner.
    QTest::newRow("off-right-and-below") << QPoint(screen.right() + 3000, screen.bottom() + 2000)
                                         << QPoint(screen.right() + 1 - 184, screen.bottom() + 1 - 260);
    // Each axis is corrected separately: y was on the screen and stays 40.
    QTest::newRow("off-left") << QPoint(-5000, 40) << QPoint(screen.left(), 40);
}

void TestPanelInstance::bringIntoViewReturnsAWindowOffEveryScreen()
{
    QFETCH(QPoint, start);
    QFETCH(QPoint, expected);
    // Without a frame the outer size equals the fixed size, and the expected positions are
    // computed from exactly those numbers.
    QWidget window(nullptr, Qt::FramelessWindowHint | Qt::Tool);
    window.setFixedSize(184, 260);
    window.move(start);
    window.show();
    // The window has to be shown before it is moved back, as a panel already running would be.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    BringIntoView(window);
    QCOMPARE(window.frameGeometry().topLeft(), expected);
    QVERIFY(window.isVisible());
}

// Widgets require a full QApplication, which this macro creates.
QTEST_MAIN(TestPanelInstance)
#include "tst_PanelInstance.moc"
