// The heights of the main window's history rows: pictures of images and single media files make their rows
// taller, known from the entries alone, and are made at the size they are shown at.
#include "MainWindow/History/MainWindowTestSupport.h"

#include "HistoryRow/WrappedText.h"
#include "ImageFixtures.h"
#include "MainWindow/History/HistoryListRowDelegate.h"
#include "MainWindow/History/HistoryRowLayout.h"
#include "Store/UUIDText.h"
#include "TestFonts.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

using namespace MainWindowTest;
using namespace ActionsTest;

namespace {

TEST(HistoryRowLayout, PicturesAreHalfTheirPixelsAtMost90HighAndAsWideAsTheRow)
{
    struct Case {
        const char* name;
        HistoryRowMedia media;
        QSize recorded;
        int availableWidth;
        QSize shown;
    };
    const Case cases[] = {
        { "an image at half its size", HistoryRowMedia::Image, { 120, 80 }, 516, { 60, 40 } },
        { "a photo at most 90 high", HistoryRowMedia::Image, { 400, 300 }, 516, { 120, 90 } },
        { "a wide strip at most as wide as the row", HistoryRowMedia::Image, { 4000, 100 }, 500, { 500, 12 } },
        { "an image of unknown size", HistoryRowMedia::Image, {}, 516, { 516, 90 } },
        { "an image file keeps its aspect", HistoryRowMedia::ImageFile, { 400, 300 }, 516, { 120, 90 } },
        { "a drawing is 45 high", HistoryRowMedia::DrawingFile, { 100, 100 }, 516, { 45, 45 } },
        { "a drawing of unknown size", HistoryRowMedia::DrawingFile, {}, 516, { 516, 45 } },
        { "a video fills its box", HistoryRowMedia::MediaFile, { 1920, 1080 }, 516, { 516, 90 } },
        { "absurd recorded sides", HistoryRowMedia::Image, { 1 << 30, 1 << 30 }, 516, { 90, 90 } },
        { "no picture", HistoryRowMedia::None, { 400, 300 }, 516, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HistoryRowLayout::pictureSize({ c.media, c.recorded }, c.availableWidth), c.shown);
    }
}

TEST(HistoryRowLayout, OnlyImagesAndSingleMediaFilesShowAPicture)
{
    const auto pictureOf = [](ContentType type, const HistoryMetadata& metadata) {
        History history;
        history.contentType = type;
        history.metadata = metadata;
        return HistoryRowPicture::of(history).media;
    };
    const auto files = [](const QStringList& names, const QString& type) {
        HistoryMetadata metadata;
        metadata.files = names;
        metadata.uti = type;
        return metadata;
    };
    const QStringList one{ QStringLiteral("/tmp/a") };
    EXPECT_EQ(pictureOf(ContentType::Image, {}), HistoryRowMedia::Image);
    EXPECT_EQ(pictureOf(ContentType::File, files(one, QStringLiteral("public.png"))), HistoryRowMedia::ImageFile);
    EXPECT_EQ(
        pictureOf(ContentType::File, files(one, QStringLiteral("public.svg-image"))), HistoryRowMedia::DrawingFile);
    EXPECT_EQ(pictureOf(ContentType::File, files(one, QStringLiteral("video/mp4"))), HistoryRowMedia::MediaFile);
    EXPECT_EQ(pictureOf(ContentType::File, files(one, QStringLiteral("public.plain-text"))), HistoryRowMedia::None);
    EXPECT_EQ(pictureOf(ContentType::File, files(one + one, QStringLiteral("public.png"))), HistoryRowMedia::None);
    EXPECT_EQ(pictureOf(ContentType::PlainText, files(one, QStringLiteral("public.png"))), HistoryRowMedia::None);
}

class HistoryRowHeightTest : public MainWindowFixture { };

HistoryMetadata sized(qint64 width, qint64 height, const std::optional<QString>& type = std::nullopt)
{
    HistoryMetadata metadata;
    metadata.width = width;
    metadata.height = height;
    metadata.uti = type;
    return metadata;
}

HistoryMetadata oneFile(const QUrl& file, const QString& type)
{
    HistoryMetadata metadata;
    metadata.files = QStringList{ file.toLocalFile() };
    metadata.uti = type;
    return metadata;
}

TEST_F(HistoryRowHeightTest, PicturesMakeTheirRowsTallerAndAreMadeAtTheSizeShown)
{
    QTemporaryDir cache;
    desktopThumbnails = cache.path();
    const QUrl video = makeFile(QStringLiteral("clip.mp4"));
    // The file manager's picture of the video, named by the MD5 of its URI.
    QDir(cache.path()).mkpath(QStringLiteral("large"));
    const QString name
        = QString::fromLatin1(QCryptographicHash::hash(video.toEncoded(), QCryptographicHash::Md5).toHex());
    QImage frame(256, 144, QImage::Format_RGB32);
    frame.fill(Qt::darkGreen);
    ASSERT_TRUE(frame.save(cache.filePath(QStringLiteral("large/") + name + ".png")));

    const auto at = [](int seconds) { return QDateTime::fromSecsSinceEpoch(1'000'000 + seconds, Qt::UTC); };
    const History text = insertHistory(
        *db, ContentType::PlainText, QStringLiteral("words"), { { ActionsTest::text, "words" } }, at(5));
    const History photo = insertHistory(*db, ContentType::Image, QString(),
        { { png, ImageFixtures::pngBytes(400, 300) } }, at(4), std::nullopt, sized(400, 300, QString(png)));
    const History clip = insertHistory(*db, ContentType::File, QStringLiteral("clip.mp4"), { fileRow(video) }, at(3),
        std::nullopt, oneFile(video, QStringLiteral("video/mp4")));
    const QUrl drawingFile = makeFile(QStringLiteral("logo.svg"));
    const History drawing = insertHistory(*db, ContentType::File, QStringLiteral("logo.svg"), { fileRow(drawingFile) },
        at(2), std::nullopt, oneFile(drawingFile, QStringLiteral("public.svg-image")));
    const History twoFiles
        = insertHistory(*db, ContentType::File, QStringLiteral("a b"), { fileRow(video) }, at(1), std::nullopt, [&] {
              HistoryMetadata metadata = oneFile(video, QStringLiteral("video/mp4"));
              metadata.files->append(drawingFile.toLocalFile());
              return metadata;
          }());

    ASSERT_TRUE(waitForRows(list(), 5));
    HistoryTableView& table = *list().tableView();
    const auto heightOf
        = [&](const History& history) { return table.visualRect(list().model()->indexOf(history.id)).height(); };
    const int textHeight = heightOf(text);
    EXPECT_EQ(textHeight, HistoryListRowDelegate::rowHeight(table.font()));
    // The photo's 90 high picture takes the place of the two lines of text; files keep their name above theirs.
    EXPECT_EQ(heightOf(photo) - textHeight, 90 - WrappedText::heightOf(2, table.font()));
    EXPECT_GT(heightOf(photo), textHeight);
    EXPECT_GT(heightOf(clip), heightOf(drawing));
    EXPECT_GT(heightOf(drawing), textHeight);
    EXPECT_EQ(heightOf(twoFiles), textHeight);

    // Each picture arrives at the size its row shows it: the photo at 120 × 90, the video's from the desktop's
    // thumbnails inside its 90 high box.
    HistoryListModel& model = *list().model();
    const int width = table.visualRect(model.index(0)).width();
    const auto pictureOf = [&](const History& history) {
        const int row = model.rowOf(history.id);
        std::optional<QImage> image;
        TestSupport::waitUntil([&] {
            table.viewport()->repaint();
            image = model.rowContent(row) ? model.thumbnail(row, width - 120, 1.0) : std::nullopt;
            return image.has_value();
        });
        return image ? image->size() : QSize();
    };
    EXPECT_EQ(pictureOf(photo), QSize(120, 90));
    EXPECT_EQ(pictureOf(clip).height(), 90);
}

// A row's height follows its entry: rows told only that their content or dates changed are repainted, not laid
// out, so a history whose picture changes in place must still get its new height.
TEST_F(HistoryRowHeightTest, ARowTakesTheHeightOfAPictureItsHistoryGainsInPlace)
{
    const QUrl video = makeFile(QStringLiteral("clip.mp4"));
    const QUrl other = makeFile(QStringLiteral("notes.txt"));
    HistoryMetadata twoFiles = oneFile(video, QStringLiteral("video/mp4"));
    twoFiles.files->append(other.toLocalFile());
    const History files = insertHistory(*db, ContentType::File, QStringLiteral("clip.mp4 notes.txt"),
        { fileRow(video) }, QDateTime::fromSecsSinceEpoch(2'000'000, Qt::UTC), std::nullopt, twoFiles);
    addTexts(2);
    ASSERT_TRUE(waitForRows(list(), 3));
    HistoryTableView& table = *list().tableView();
    HistoryListModel& model = *list().model();
    const auto heightOf = [&] { return table.visualRect(model.indexOf(files.id)).height(); };
    const int before = heightOf();
    ASSERT_EQ(before, HistoryListRowDelegate::rowHeight(table.font()));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return model.rowContent(model.rowOf(files.id)) != nullptr; }));

    // The dates refreshed and the content arrived change no height.
    list().updateVisibleRowsForRelativeDates();
    QCoreApplication::processEvents();
    EXPECT_EQ(heightOf(), before);

    db->write([&](Database& d) {
        d.execute(QStringLiteral(R"(UPDATE "histories" SET "metadata" = ? WHERE "id" = ?)"),
            { SqlValue(QString::fromUtf8(oneFile(video, QStringLiteral("video/mp4")).toJson())),
                SqlValue(UUIDText::lowercase(files.id)) });
    });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return heightOf() > before; }));
    EXPECT_TRUE(table.visualRect(model.index(model.rowOf(files.id) + 1)).top()
        >= table.visualRect(model.indexOf(files.id)).bottom())
        << "the rows below moved down";
}

// A row's lines (its text's two, or a link's page title above its address) and its metadata line each keep to
// their own band inside the row, in every desktop font: the rows are sized by the measure their text is painted
// by.
TEST_F(HistoryRowHeightTest, TextAndMetadataLinesKeepApartInsideTheRowInEveryDesktopFontAtEveryScale)
{
    HistoryMetadata titled;
    titled.urlName = QStringLiteral("HH HH");
    const History text = insertHistory(*db, ContentType::PlainText, QStringLiteral("HH\nHH"),
        { { ActionsTest::text, "HH\nHH" } }, QDateTime::fromSecsSinceEpoch(1'000'020, Qt::UTC));
    const History link = insertHistory(*db, ContentType::URL, QStringLiteral("https://hh.example/hh"), {},
        QDateTime::fromSecsSinceEpoch(1'000'010, Qt::UTC), std::nullopt, titled);
    // Above them, where the view's frame and the current row's buttons are.
    insertHistory(*db, ContentType::PlainText, QStringLiteral("first"), { { ActionsTest::text, "first" } },
        QDateTime::fromSecsSinceEpoch(1'000'030, Qt::UTC));
    for (const TestFonts::DesktopFont& desktopFont : TestFonts::desktopFonts()) {
        ASSERT_TRUE(TestFonts::isInstalled(desktopFont));
        SCOPED_TRACE(TestFonts::nameOf(desktopFont));
        const TestFonts::ApplicationFont font(TestFonts::fontOf(desktopFont));
        m_list.reset();
        ASSERT_TRUE(waitForRows(list(), 3));
        ASSERT_TRUE(waitForContent(list(), 1));
        ASSERT_TRUE(waitForContent(list(), 2));
        HistoryTableView& table = *list().tableView();
        QWidget* viewport = table.viewport();
        const qreal ratio = qApp->devicePixelRatio();
        QImage painted(viewport->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        painted.setDevicePixelRatio(ratio);
        painted.fill(Qt::transparent);
        viewport->render(&painted);
        for (const History& history : { text, link }) {
            SCOPED_TRACE(history.title.toStdString());
            const QRect row = table.visualRect(list().model()->indexOf(history.id));
            // The text's column from the icon strip to the middle of the row (the row buttons stand at its end),
            // above the separator line.
            QImage inside = painted.copy(
                QRectF(0, row.top() * ratio, viewport->width() * ratio, (row.height() - 1) * ratio).toRect());
            inside.setDevicePixelRatio(ratio);
            const auto bands
                = TestFonts::inkBands(inside, QImage(), HistoryListRowDelegate::stripEnd + 1, row.width() / 2);
            ASSERT_EQ(bands.size(), 3) << "two lines and the metadata line";
            EXPECT_GT(bands.first().first, 0);
            EXPECT_LT(bands.last().second, row.height() - 2);
        }
    }
}

} // namespace
