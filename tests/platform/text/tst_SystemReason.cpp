// SPDX-License-Identifier: MIT
#include "SystemReason.h"

#include <QtTest>

#include <cerrno>
#include <cstring>

// Checks how a failure of the form "path: words" is turned into a Japanese explanation with the
// system's words in brackets.
class TestSystemReason : public QObject {
    Q_OBJECT
private slots:
    void explainsInJapaneseThenTheSystemsWords_data();
    void explainsInJapaneseThenTheSystemsWords();
};

void TestSystemReason::explainsInJapaneseThenTheSystemsWords_data()
{
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<QString>("explained");

    const QByteArray path = "/home/me/.config/kestrapad/Kestrapad.ini";
    // The expected words come from strerror() itself, so the rows hold whatever wording the C
    // library uses. Each result is copied at once, as a later call may overwrite the buffer.
    const auto words = [](int error) { return QByteArray(std::strerror(error)); };
    const auto inBrackets = [](int error) { return QStringLiteral("（%1）").arg(QString::fromLocal8Bit(std::strerror(error))); };
    QTest::newRow("folder-in-the-way") << path + ": " + words(EISDIR) << "同じ名前のフォルダーがあります" + inBrackets(EISDIR);
    QTest::newRow("no-permission") << path + ": " + words(EACCES) << "アクセスが許可されていません" + inBrackets(EACCES);
    QTest::newRow("disk-full") << path + ": " + words(ENOSPC) << "ディスクに空きがありません" + inBrackets(ENOSPC);
    QTest::newRow("not-a-regular-file") << path + ": not a regular file"
                                        << QStringLiteral("通常のファイルではありません（not a regular file）");
    // Words that match no known error get a general explanation and are still shown in full.
    QTest::newRow("unknown-words-kept") << path + ": Strange failure"
                                        << QStringLiteral("システムがエラーを報告しました（Strange failure）");
    // A reason already in Japanese is passed through with no brackets added.
    QTest::newRow("japanese-words-as-they-are") << path + ": " + QStringLiteral("許可がありません").toUtf8()
                                                << QStringLiteral("許可がありません");
    // The path differs from the one the test passes in, so it is kept, on a line of its own above
    // the explanation.
    QTest::newRow("link-target-keeps-its-name") << "/srv/shared/real.ini: " + words(EROFS)
                                                << "/srv/shared/real.ini\n読み取り専用の場所です" + inBrackets(EROFS);
}

// The message names the file already: the reason does not repeat it.
void TestSystemReason::explainsInJapaneseThenTheSystemsWords()
{
    QFETCH(QByteArray, reason);
    QFETCH(QString, explained);
    QCOMPARE(ExplainFileFailure(reason.toStdString(), QStringLiteral("/home/me/.config/kestrapad/Kestrapad.ini")),
             explained);
}

QTEST_GUILESS_MAIN(TestSystemReason)
#include "tst_SystemReason.moc"
