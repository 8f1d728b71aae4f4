#include "Store/Favicons/FaviconFiles.h"
#include "Store/SharedImageFiles.h"
#include "Store/UUIDText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class SharedImageFilesTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    const SharedImageFiles shared{ root.path() + QStringLiteral("/Shared Images") };
    // Outside the shared images' folder, where a link may lead.
    const QString outside = root.path() + QStringLiteral("/outside");

    QString folderOf(const QUuid& id) const { return shared.directory() + u'/' + UUIDText::uppercase(id); }

    static void plant(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write("not the share's");
    }
};

// What a share wrote goes with its history; a file of the same kind of name that the share did not write stays:
// the history's favicon, an image an earlier run left (it goes at the next start), a file someone put beside it.
TEST_F(SharedImageFilesTest, AHistoryDeletionRemovesOnlyTheImageThisRunWroteForIt)
{
    const FaviconFiles favicons(root.path() + QStringLiteral("/Favicons"));
    const QUuid sharedAlone = QUuid::createUuid();
    const QUuid sharedBesideANote = QUuid::createUuid();
    const QUuid sharedInAnEarlierRun = QUuid::createUuid();
    const std::optional<QUrl> alone = shared.write(sharedAlone, "png");
    const std::optional<QUrl> besideANote = shared.write(sharedBesideANote, "png");
    ASSERT_TRUE(alone && besideANote);
    EXPECT_EQ(alone->toLocalFile(), folderOf(sharedAlone) + QStringLiteral("/Image.png"));
    ASSERT_TRUE(favicons.saveFavicon("icon", UUIDText::uppercase(sharedAlone)));
    const QString note = folderOf(sharedBesideANote) + QStringLiteral("/notes.txt");
    plant(note);
    const QString earlier = folderOf(sharedInAnEarlierRun) + QStringLiteral("/Image.png");
    plant(earlier);

    shared.removeForHistories({ sharedAlone, sharedBesideANote, sharedInAnEarlierRun, QUuid::createUuid() });

    EXPECT_FALSE(QFileInfo::exists(folderOf(sharedAlone)));
    EXPECT_FALSE(QFileInfo::exists(besideANote->toLocalFile()));
    EXPECT_TRUE(QFileInfo::exists(note)) << "its folder keeps what the share did not put there";
    EXPECT_TRUE(QFileInfo::exists(earlier));
    EXPECT_EQ(favicons.faviconData(UUIDText::uppercase(sharedAlone)), QByteArray("icon"));

    // The record went with the files: sharing again writes anew, and that goes in its turn.
    const std::optional<QUrl> again = shared.write(sharedAlone, "png again");
    ASSERT_TRUE(again);
    shared.removeForHistories({ sharedAlone });
    EXPECT_FALSE(QFileInfo::exists(again->toLocalFile()));
}

// At the start, only the shape a share writes goes: the image (or a write of it cut short) in a real folder named by
// an upper-case UUID text, then that folder once empty. A plain file with a favicon's kind of name stays.
TEST_F(SharedImageFilesTest, TheStartRemovesWhatSharesLeftAndNothingElse)
{
    const QString earlier = folderOf(QUuid::createUuid());
    plant(earlier + QStringLiteral("/Image.png"));
    const QString cutShort = folderOf(QUuid::createUuid());
    plant(cutShort + QStringLiteral("/Image.png.Ab12Cd"));
    const QString withANote = folderOf(QUuid::createUuid());
    plant(withANote + QStringLiteral("/Image.png"));
    plant(withANote + QStringLiteral("/notes.txt"));
    const QString faviconLike = folderOf(QUuid::createUuid());
    plant(faviconLike);
    const QString lowercase = shared.directory() + u'/' + UUIDText::lowercase(QUuid::createUuid());
    plant(lowercase + QStringLiteral("/Image.png"));

    EXPECT_EQ(shared.removeLeftovers(QDateTime::currentDateTimeUtc().addSecs(3600)), 2);

    EXPECT_FALSE(QFileInfo::exists(earlier));
    EXPECT_FALSE(QFileInfo::exists(cutShort));
    EXPECT_FALSE(QFileInfo::exists(withANote + QStringLiteral("/Image.png")));
    EXPECT_TRUE(QFileInfo::exists(withANote + QStringLiteral("/notes.txt")));
    EXPECT_TRUE(QFileInfo(faviconLike).isFile());
    EXPECT_TRUE(QFileInfo::exists(lowercase + QStringLiteral("/Image.png")));
    EXPECT_TRUE(QFileInfo::exists(shared.directory()));
}

// A link in the folder, however it got there, never takes a write or a removal out of it: what it leads to stays.
TEST_F(SharedImageFilesTest, ALinkNeverLeadsOutOfTheFolder)
{
    const QString target = outside + QStringLiteral("/Image.png");
    plant(target);

    // A history's folder swapped for a link to "../outside" after the share wrote it.
    const QUuid swapped = QUuid::createUuid();
    ASSERT_TRUE(shared.write(swapped, "png"));
    ASSERT_TRUE(QDir(folderOf(swapped)).removeRecursively());
    ASSERT_TRUE(QFile::link(QStringLiteral("../outside"), folderOf(swapped)));
    shared.removeForHistories({ swapped });
    EXPECT_TRUE(QFileInfo::exists(target)) << "a deletion";
    EXPECT_FALSE(shared.write(swapped, "png")) << "a share into the link";
    EXPECT_EQ(QFile(target).size(), qint64(sizeof("not the share's") - 1));

    // Links an earlier run's folders seem to hold: a folder that is a link, an image that is one.
    const QString linkedFolder = folderOf(QUuid::createUuid());
    ASSERT_TRUE(QFile::link(QStringLiteral("../outside"), linkedFolder));
    const QString linkedImage = folderOf(QUuid::createUuid());
    QDir().mkpath(linkedImage);
    ASSERT_TRUE(QFile::link(target, linkedImage + QStringLiteral("/Image.png")));
    shared.removeLeftovers(QDateTime::currentDateTimeUtc().addSecs(3600));
    EXPECT_TRUE(QFileInfo::exists(target)) << "the start";
    EXPECT_TRUE(QFileInfo(linkedFolder).isSymLink()) << "a link in a folder's place is not the share's";
    EXPECT_FALSE(QFileInfo::exists(linkedImage)) << "a link in the image's place goes as itself";
}

} // namespace
