// SPDX-License-Identifier: MIT
#include "WholeFile.h"

#include "ModelTestFiles.h"

#include <QtTest>

#include <sys/stat.h>

class TestWholeFile : public QObject {
    Q_OBJECT
private slots:
    void missingTellsFromFailed_data();
    void missingTellsFromFailed();
};

Q_DECLARE_METATYPE(WholeFileRead)

void TestWholeFile::missingTellsFromFailed_data()
{
    QTest::addColumn<QString>("name");  // in a folder holding "file" (a regular file), "folder" and "fifo"
    QTest::addColumn<WholeFileRead>("result");

    QTest::newRow("a-regular-file") << "file" << WholeFileRead::Read;
    QTest::newRow("no-such-file") << "absent" << WholeFileRead::Missing;
    QTest::newRow("no-such-folder") << "absent/file" << WholeFileRead::Missing;
    QTest::newRow("a-file-where-a-folder-would-be") << "file/file" << WholeFileRead::Missing;
    QTest::newRow("a-folder") << "folder" << WholeFileRead::Failed;
    QTest::newRow("a-fifo") << "fifo" << WholeFileRead::Failed;
}

// A file that is not there, however its path misses, leaves the current
// values; anything else that cannot be read is a failure with its reason.
void TestWholeFile::missingTellsFromFailed()
{
    QFETCH(QString, name);
    QFETCH(WholeFileRead, result);

    QTemporaryDir dir;
    const QByteArray bytes("[Index]\r\n");
    QVERIFY(WriteFileBytes(dir.filePath("file"), bytes));
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    QVERIFY(mkfifo(dir.filePath("fifo").toLocal8Bit().constData(), 0600) == 0);

    std::string read = "left over";
    std::string reason;
    const std::string path = dir.filePath(name).toStdString();
    QCOMPARE(ReadWholeFile(path, read, reason), result);
    QCOMPARE(QByteArray::fromStdString(read), result == WholeFileRead::Read ? bytes : QByteArray());
    QCOMPARE(reason.empty(), result != WholeFileRead::Failed);
    if (result == WholeFileRead::Failed)
        QVERIFY2(reason.rfind(path + ": ", 0) == 0, reason.c_str());
}

QTEST_APPLESS_MAIN(TestWholeFile)
#include "tst_WholeFile.moc"
