#include "Extensions/PasteboardType.h"
#include "ImageFixtures.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Store/Persistence.h"
#include "Store/UUIDText.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using ImageFixtures::pngBytes;

namespace {

const QString text(PasteboardType::string);
const QString rtf(PasteboardType::rtf);
const QString png(PasteboardType::png);
const QString tiff(PasteboardType::tiff);
const QString fileURL(PasteboardType::fileURL);
const QString transient(PasteboardType::transient);
const QString source(PasteboardType::source);
const QString rfhToken(PasteboardType::chromiumSourceRfhToken);
const QString chromiumURL(PasteboardType::chromiumSourceURL);

class ConversionTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    Persistence persistence{ root.path(), root.path() + QStringLiteral("/Shared Images") };
    const QUuid historyID = QUuid::createUuid();

    PasteboardItem row(const QString& type, const QByteArray& data, qint64 group, qint64 index = 0) const
    {
        PasteboardItem r;
        r.id = QUuid::createUuid();
        r.historyID = historyID;
        r.type = type;
        r.data = data;
        r.group = group;
        r.index = index;
        return r;
    }

    PasteboardItem assetRow(const QString& type, const QByteArray& payload, qint64 group) const
    {
        const QString name = UUIDText::uppercase(QUuid::createUuid());
        EXPECT_TRUE(persistence.saveAsset(payload, name));
        PasteboardItem r = row(type, name.toUtf8(), group);
        r.savedInFileSystem = true;
        return r;
    }

    static PasteboardItem fromDraft(const PasteboardItem::Draft& d) { return PasteboardItem{ RecordID{ *d.id }, d }; }
};

} // namespace

TEST_F(ConversionTest, PayloadsAboveTheThresholdGoToAssetFilesOnlyForTheFileDatabase)
{
    struct Case {
        qsizetype size;
        bool isInMemory;
        bool savedInFileSystem;
    };
    const Case cases[] = { { 100'000, false, false }, { 100'001, false, true }, { 5'000'000, true, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        PasteboardItemData item;
        const QByteArray payload(c.size, 'p');
        item.setData(text, payload);
        const auto drafts = makePasteboardItemDrafts(item, 0, historyID, c.isInMemory, persistence);
        ASSERT_EQ(drafts.size(), 1);
        EXPECT_EQ(drafts[0].savedInFileSystem, c.savedInFileSystem);
        if (c.savedInFileSystem) {
            const QString name = QString::fromUtf8(*drafts[0].data);
            EXPECT_TRUE(UUIDText::isCanonical(name));
            EXPECT_EQ(name, name.toUpper());
            EXPECT_EQ(persistence.readAsset(name), payload);
            EXPECT_EQ(storedPayload(fromDraft(drafts[0]), persistence), payload);
        } else {
            EXPECT_EQ(drafts[0].data, payload);
        }
    }
    EXPECT_EQ(QDir(persistence.assetsPath()).entryList(QDir::Files).size(), 1);
}

TEST_F(ConversionTest, SkippedTypesStillCountForTheIndex)
{
    PasteboardItemData item;
    item.setString(text, QStringLiteral("hello"));
    item.setData(rfhToken, "token");
    item.setString(chromiumURL, QStringLiteral("https://example.test/"));
    const auto drafts = makePasteboardItemDrafts(item, 3, historyID, false, persistence);
    ASSERT_EQ(drafts.size(), 2);
    EXPECT_EQ(drafts[0].index, 0);
    EXPECT_EQ(drafts[1].index, 2);
    EXPECT_EQ(drafts[1].type, chromiumURL);
    EXPECT_EQ(drafts[1].group, 3);
    EXPECT_EQ(drafts[0].historyID, historyID);
}

TEST_F(ConversionTest, AFailedAssetWriteFailsTheItemAndRemovesItsOtherFiles)
{
    PasteboardItemData item;
    item.setData(png, QByteArray(200'000, 'a'));
    item.setData(tiff, QByteArray(200'000, 'b'));
    // The first file is written, then the folder is swapped for a file so the second write fails.
    Persistence broken(root.path() + QStringLiteral("/broken"), root.path() + QStringLiteral("/Shared Images"));
    QFile blocker(broken.assetsPath());
    QDir().mkpath(root.path() + QStringLiteral("/broken"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(makePasteboardItemDrafts(item, 0, historyID, false, broken), AssetWriteError);
}

TEST_F(ConversionTest, WriteBackOrdersGroupsAndMarksOnlyTheFirstItem)
{
    const QList<PasteboardItem> rows
        = { row(text, "two", 2), row(text, "zero", 0), row(rtf, "{\\rtf1 zero}", 0, 1), row(text, "one", 1) };
    struct Case {
        bool transient;
        std::optional<QString> source;
    };
    for (const Case& c : { Case{ true, std::nullopt }, Case{ false, QStringLiteral("org.example.Editor") } }) {
        const auto written = makePasteboardItems(c.transient, c.source, rows, persistence);
        ASSERT_EQ(written.items.size(), 3);
        EXPECT_EQ(written.items[0].string(text), QStringLiteral("zero"));
        EXPECT_EQ(written.items[1].string(text), QStringLiteral("one"));
        EXPECT_EQ(written.items[2].string(text), QStringLiteral("two"));
        EXPECT_EQ(written.items[0].types().mid(0, 2), (QStringList{ text, rtf }));
        EXPECT_EQ(written.items[0].hasType(transient), c.transient);
        EXPECT_EQ(written.items[0].string(source), c.source);
        for (int i = 1; i < 3; ++i) {
            EXPECT_FALSE(written.items[i].hasType(transient));
            EXPECT_FALSE(written.items[i].hasType(source));
        }
        if (c.transient) {
            EXPECT_EQ(written.items[0].data(transient), QByteArray());
        }
    }
    const auto none = makePasteboardItems(true, QStringLiteral("x"), {}, persistence);
    EXPECT_TRUE(none.items.isEmpty());
    EXPECT_TRUE(none.fileURLs.isEmpty());
}

// A rich text goes back with a plain text for programs that paste only that: its own when it has one, even when
// its words differ from the RTF's, else the RTF's text. Each item decides for itself.
TEST_F(ConversionTest, WriteBackGivesRichTextItsOwnPlainTextElseTheRtfsText)
{
    struct Case {
        const char* name;
        QList<PasteboardItem> rows;
        QStringList texts; // per written item
    };
    const Case cases[] = {
        { "rtf alone", { row(rtf, "{\\rtf1 rich\\par words}", 0) }, { QStringLiteral("rich\nwords") } },
        { "rtf with a text of its own", { row(rtf, "{\\rtf1 formatted words}", 0), row(text, "typed words", 0, 1) },
            { QStringLiteral("typed words") } },
        { "an empty text of its own", { row(rtf, "{\\rtf1 formatted}", 0), row(text, "", 0, 1) }, { QString() } },
        { "one item with, one without",
            { row(text, "first's own", 0), row(rtf, "{\\rtf1 first's rtf}", 0, 1),
                row(rtf, "{\\rtf1 second's rtf}", 1) },
            { QStringLiteral("first's own"), QStringLiteral("second's rtf") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto written = makePasteboardItems(false, std::nullopt, c.rows, persistence);
        ASSERT_EQ(written.items.size(), c.texts.size());
        for (qsizetype i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(written.items[i].string(text), c.texts[i]) << "item " << i;
            EXPECT_TRUE(written.items[i].hasType(rtf));
        }
    }
}

TEST_F(ConversionTest, MissingOrUnusableAssetsReadAsNoPayload)
{
    PasteboardItem gone = assetRow(png, pngBytes(2, 2, Qt::red, QImage::Format_RGB32), 0);
    QFile::remove(persistence.assetsPath() + QLatin1Char('/') + QString::fromUtf8(*gone.data));
    PasteboardItem notAName = row(tiff, "../../db.sqlite", 0, 1);
    notAName.savedInFileSystem = true;
    PasteboardItem badUtf8 = row(text, QByteArray("\xff\xfe", 2), 0, 2);
    badUtf8.savedInFileSystem = true;

    EXPECT_FALSE(storedPayload(gone, persistence));
    EXPECT_FALSE(storedPayload(notAName, persistence));
    EXPECT_EQ(storedPayload(badUtf8, persistence), QByteArray("\xff\xfe", 2));

    const auto written = makePasteboardItems(false, std::nullopt, { gone, notAName, badUtf8 }, persistence);
    ASSERT_EQ(written.items.size(), 1);
    EXPECT_EQ(written.items[0].types(), QStringList{ text });
}

TEST_F(ConversionTest, FileRowsResolveOnlyWhileTheFileExists)
{
    const QString path = root.path() + QStringLiteral("/copied file.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    PasteboardItemData item;
    item.setString(fileURL, QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    const auto drafts = makePasteboardItemDrafts(item, 0, historyID, false, persistence);
    ASSERT_EQ(drafts.size(), 1);
    ASSERT_TRUE(drafts[0].bookmarkData);
    const QList<PasteboardItem> rows = { fromDraft(drafts[0]) };

    EXPECT_EQ(firstFileURL(rows), QUrl::fromLocalFile(path));
    EXPECT_EQ(fileURLs(rows), QList<QUrl>{ QUrl::fromLocalFile(path) });
    EXPECT_EQ(makePasteboardItems(true, std::nullopt, rows, persistence).fileURLs.size(), 1);

    QFile::remove(path);
    EXPECT_FALSE(firstFileURL(rows));
    const auto written = makePasteboardItems(true, std::nullopt, rows, persistence);
    EXPECT_TRUE(written.fileURLs.isEmpty());
    EXPECT_EQ(written.items[0].string(fileURL), QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
}

TEST_F(ConversionTest, ImageReadersTakeTheFirstImageRowAlone)
{
    PasteboardItem gone = assetRow(png, pngBytes(3, 3, Qt::red, QImage::Format_RGB32), 0);
    QFile::remove(persistence.assetsPath() + QLatin1Char('/') + QString::fromUtf8(*gone.data));
    const PasteboardItem good = row(tiff, pngBytes(4, 4, Qt::red, QImage::Format_RGB32), 0, 1);
    EXPECT_FALSE(imageFromPasteboardItems({ gone, good }, persistence));
    const auto image = imageFromPasteboardItems({ good, gone }, persistence);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(4, 4));
    EXPECT_EQ(images({ row(png, pngBytes(1, 1, Qt::red, QImage::Format_RGB32), 0),
                         row(tiff, pngBytes(2, 2, Qt::red, QImage::Format_RGB32), 0, 1), row(png, "junk", 1) },
                  persistence)
                  .size(),
        2);
}

TEST_F(ConversionTest, PlainTextReaderKeepsOnlyValidUtf8)
{
    const auto strings = plainTextStrings(
        { row(text, "héllo", 0), row(text, QByteArray("\xc3", 1), 1), row(rtf, "{\\rtf1 x}", 0, 1) }, persistence);
    EXPECT_EQ(strings, QStringList{ QStringLiteral("héllo") });
}
