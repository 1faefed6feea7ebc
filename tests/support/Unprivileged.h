#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

constexpr uid_t kUnprivilegedId = 65534;  // nobody, and nogroup
constexpr const char kSetpriv[] = "/usr/bin/setpriv";

// Runs the current row of the current test again as an unprivileged user,
// for a row that root would pass whatever the code does (root writes into
// read-only folders). The child is a copy of this test program in a folder
// of its own, which is also its home and temporary folder, so that nothing
// of root's needs to be open to it. True when the row ran and passed there;
// `output` gets what the child wrote.
inline bool PassesUnprivileged(QString& output)
{
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("unprivileged-test"));
    if (!folder.isValid() || !QFile::copy(QCoreApplication::applicationFilePath(), program) ||
        chown(QFile::encodeName(folder.path()).constData(), kUnprivilegedId, kUnprivilegedId) != 0 ||
        chown(QFile::encodeName(program).constData(), kUnprivilegedId, kUnprivilegedId) != 0) {
        output = QStringLiteral("could not make the unprivileged copy of the test");
        return false;
    }
    const QString row = QStringLiteral("%1:%2").arg(QTest::currentTestFunction(), QTest::currentDataTag());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder.path());
    environment.insert(QStringLiteral("TMPDIR"), folder.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(kSetpriv, {QStringLiteral("--reuid=%1").arg(kUnprivilegedId), QStringLiteral("--regid=%1").arg(kUnprivilegedId),
                           QStringLiteral("--clear-groups"), QStringLiteral("--"), program, row});
    const bool finished = child.waitForFinished(30000);
    output = QString::fromLocal8Bit(child.readAll());
    const QString passed = QStringLiteral("::%1(%2)").arg(QTest::currentTestFunction(), QTest::currentDataTag());
    bool rowPassed = false;
    for (const QString& line : output.split(QLatin1Char('\n')))
        rowPassed = rowPassed || (line.startsWith(QLatin1String("PASS   : ")) && line.trimmed().endsWith(passed));
    return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && rowPassed;
}
