#include "Core/SavedFile.h"
#include "DiskFaults.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <system_error>

namespace {

constexpr auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

QString systemText(int code)
{
    return QString::fromStdString(std::generic_category().message(code));
}

} // namespace

// QSaveFile answers a write the disk refuses with "Unknown error"; the system's words say what to do about it.
TEST(SavedFileTest, AWriteTheDiskRefusesSaysWhyAndLeavesTheOldFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("file"));
    ASSERT_EQ(saveFileWhole(path, "old", ownerOnly), std::nullopt);
    // A few bytes wait in QSaveFile's buffer until the commit; many are written at once.
    for (const qsizetype size : { qsizetype(200), qsizetype(5 << 20) }) {
        std::optional<QString> failure;
        {
            const FileSizeLimit limit(100);
            failure = saveFileWhole(path, QByteArray(size, 'x'), ownerOnly);
        }
        EXPECT_EQ(failure, systemText(EFBIG)) << size;
        EXPECT_EQ(fileBytes(path), QByteArray("old")) << size;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{ QStringLiteral("file") })
            << size;
    }
}

TEST(SavedFileTest, AFolderThatCannotBeMadeSaysWhy)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("file"));
    ASSERT_EQ(saveFileWhole(file, "a file where a folder is asked for", ownerOnly), std::nullopt);
    const auto failure = makeFolder(file + QStringLiteral("/inside"), ownerOnly);
    ASSERT_TRUE(failure);
    EXPECT_NE(*failure, QStringLiteral("Unknown error"));
    EXPECT_EQ(makeFolder(folder.filePath(QStringLiteral("a/b")), ownerOnly), std::nullopt);
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("a/b"))).isDir());
}
