// SPDX-License-Identifier: MIT
#include "SpawnEnvironment.h"
#include "StartupNotification.h"
#include "WindowSystem.h"

#include "ScopedEnv.h"

#include <QtTest>

#include <algorithm>

using Keys = std::vector<std::pair<std::string, std::string>>;
// Makes the pairs usable as a test column. A vector keeps their order, and the expected messages
// list the keys in that same order.
Q_DECLARE_METATYPE(Keys)

class TestStartupNotification : public QObject {
    Q_OBJECT
private slots:
    void messagesQuoteTheirValues_data();
    void messagesQuoteTheirValues();
    void startupIdCarriesTheTime();
    void childEnvironmentLeavesThePanelsOwnVariables();
    void offX11NoSequenceBegins();
};

void TestStartupNotification::messagesQuoteTheirValues_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QString>("expected");

    QTest::newRow("new") << "new" << Keys{{"ID", "a_TIME5"}, {"NAME", "Tool"}, {"SCREEN", "0"}}
                         << R"(new: ID="a_TIME5" NAME="Tool" SCREEN="0")";
    QTest::newRow("remove") << "remove" << Keys{{"ID", "a_TIME5"}} << R"(remove: ID="a_TIME5")";
    // Each double quote gets a backslash and each backslash is doubled, so \o/ becomes \\o/.
    QTest::newRow("quotes-and-backslashes") << "new" << Keys{{"NAME", R"(say "hi" \o/)"}}
                                            << R"(new: NAME="say \"hi\" \\o/")";
    QTest::newRow("spaces-and-utf8") << "new" << Keys{{"NAME", "My 引数 App"}} << "new: NAME=\"My 引数 App\"";
}

void TestStartupNotification::messagesQuoteTheirValues()
{
    QFETCH(QString, kind);
    QFETCH(Keys, keys);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(StartupMessage(kind.toStdString(), keys)), expected);
}

void TestStartupNotification::startupIdCarriesTheTime()
{
    // The largest 32-bit time must be printed unsigned; read as signed it would come out as -1.
    QCOMPARE(MakeStartupId("kestrapad-1-2-host", 4294967295u), std::string("kestrapad-1-2-host_TIME4294967295"));
    // Time 0 counts as no time, so the id gets no _TIME suffix.
    QCOMPARE(MakeStartupId("kestrapad-1-2-host", 0), std::string("kestrapad-1-2-host"));
}

void TestStartupNotification::childEnvironmentLeavesThePanelsOwnVariables()
{
    // Starts out unset, so the xcb set below is the panel's own choice and not one the user made.
    ScopedEnv platform("QT_QPA_PLATFORM", nullptr);
    ScopedEnv ownId("DESKTOP_STARTUP_ID", QByteArray("the-panels-own_TIME1"));
    ScopedEnv ownToken("XDG_ACTIVATION_TOKEN", QByteArray("the-panels-own-token"));
    ScopedEnv user("KESTRAPAD_TEST_USER_VARIABLE", QByteArray("kept"));
    SetPanelOnlyVariable("QT_QPA_PLATFORM", "xcb");
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));

    const std::vector<std::string> environment = ChildEnvironment({"DESKTOP_STARTUP_ID=launch_TIME9"});
    // Exactly one match is wanted, so a doubled entry fails as a missing one does.
    const auto has = [&](const std::string& text) {
        return std::count(environment.begin(), environment.end(), text) == 1;
    };
    // The equals sign is compared too, so a longer variable that merely begins with the name is
    // not counted.
    const auto named = [&](const std::string& name) {
        return std::count_if(environment.begin(), environment.end(),
                             [&](const std::string& v) { return v.compare(0, name.size() + 1, name + "=") == 0; });
    };
    QVERIFY(has("KESTRAPAD_TEST_USER_VARIABLE=kept"));
    QVERIFY(has("DESKTOP_STARTUP_ID=launch_TIME9"));
    // The check for the new id would pass with the panel's old id still beside it; a count of one
    // shows that it was replaced.
    QCOMPARE(named("DESKTOP_STARTUP_ID"), 1);
    QCOMPARE(named("QT_QPA_PLATFORM"), 0);
    // No new token was passed in, so the panel's own is dropped without a replacement.
    QCOMPARE(named("XDG_ACTIVATION_TOKEN"), 0);
}

// Under the offscreen platform there is no X server to tell.
void TestStartupNotification::offX11NoSequenceBegins()
{
    StartupNotifier notifier(DisplayWindowSystem());
    QVERIFY(notifier.Begin("tool", "/usr/bin/tool").empty());
}

// The offscreen case needs an application with a platform plugin, which the guiless main does not
// make.
QTEST_MAIN(TestStartupNotification)
#include "tst_StartupNotification.moc"
