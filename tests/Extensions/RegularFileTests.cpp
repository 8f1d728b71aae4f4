#include "Extensions/RegularFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>

TEST(RegularFile, OpensOnlyRegularFilesWithinTheCap)
{
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    QFile notes(path("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("twelve bytes");
    notes.close();
    ASSERT_TRUE(QFile::link(path("notes.txt"), path("link.txt")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(path("folder")));

    struct Case {
        QString path;
        qint64 maxBytes;
        bool opens;
    };
    const Case cases[] = {
        { path("notes.txt"), 12, true },
        { path("notes.txt"), 11, false },
        { path("link.txt"), 100, true }, // links are followed
        { path("pipe"), 100, false }, // nobody writes into it: a blocking open would never return
        { path("folder"), 100, false },
        { path("missing"), 100, false },
        { QStringLiteral("/dev/null"), 100, false },
        { QString(), 100, false },
    };
    for (const Case& c : cases) {
        const auto file = openRegularFile(c.path, c.maxBytes);
        EXPECT_EQ(file != nullptr, c.opens) << qPrintable(c.path);
        if (file) {
            EXPECT_EQ(file->readAll(), "twelve bytes");
        }
    }
}
