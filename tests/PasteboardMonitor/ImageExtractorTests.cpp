#include "PasteboardMonitor/ImageExtractor.h"

#include "Extensions/PasteboardType.h"
#include "FollowUpsTestSupport.h"
#include "Platform/TextRecognition/FakeTextRecognizer.h"
#include "Platform/TextRecognition/TesseractTextRecognizer.h"
#include "QtPrinters.h"
#include "Store/Persistence.h"
#include "Store/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace FollowUpsTest;

namespace {

const QString pngType = QString(PasteboardType::png);

QImage sampleImage(QSize size = { 40, 30 })
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

class ImageExtractorTest : public ::testing::Test {
protected:
    // Starts a run and waits until it has recognised and written back.
    void extract(const QUuid& id, const QStringList& languages = {})
    {
        extractor.extractHistoryText(id, languages, database);
        ASSERT_TRUE(extractor.waitForDone(10'000));
        flushWrites(*database);
    }

    History storedImageHistory()
    {
        History history = sampleHistory(ContentType::Image, QStringLiteral("Image (40 × 30)"));
        history.textContent = QStringLiteral("kept until recognised");
        history.metadata.width = 40;
        history.metadata.height = 30;
        storeHistory(*database, history, { row(pngType, pngBytes(sampleImage())) });
        return history;
    }

    // A history of copied files whose rows name `paths`; `measured` gives it the width a copy of exactly one
    // image file gets.
    History storedFileHistory(const QStringList& paths, bool measured)
    {
        History history = sampleHistory(ContentType::File, paths.join(QLatin1Char(' ')));
        history.metadata.files = paths;
        if (measured) {
            history.metadata.width = 40;
            history.metadata.height = 30;
        }
        QList<PasteboardItem::Draft> rows;
        for (const QString& path : paths) {
            rows.append(fileRow(path));
        }
        storeHistory(*database, history, rows);
        return history;
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    std::shared_ptr<DatabaseWriter> database = makeTestDatabase();
    FakeTextRecognizer recognizer{ QStringLiteral("Invoice 2031\nTotal 42") };
    ImageExtractor extractor{ recognizer, Persistence::shared() };
    QTemporaryDir folder;
};

TEST_F(ImageExtractorTest, StoresRecognisedTextOfACopiedImageAndChangesNothingElse)
{
    const History stored = storedImageHistory();

    extract(stored.id);

    const auto history = readHistory(*database, stored.id);
    ASSERT_TRUE(history);
    EXPECT_EQ(history->textContent, QStringLiteral("Invoice 2031\nTotal 42"));
    EXPECT_EQ(history->title, stored.title);
    EXPECT_EQ(history->copiedAt, stored.copiedAt);
    EXPECT_EQ(history->createdAt, stored.createdAt);
    EXPECT_EQ(history->hash, stored.hash);
    EXPECT_EQ(history->metadata, stored.metadata);
    ASSERT_EQ(recognizer.calls().size(), 1);
    EXPECT_EQ(recognizer.calls().first().imageSize, QSize(40, 30));
}

TEST_F(ImageExtractorTest, WritesNothingWhenNoTextIsFound)
{
    for (const std::optional<QString>& answer : { std::optional<QString>(), std::optional<QString>(QString()) }) {
        recognizer.setAnswer(answer);
        const History stored = storedImageHistory();

        extract(stored.id);

        EXPECT_EQ(readHistory(*database, stored.id)->textContent, stored.textContent);
    }
    EXPECT_EQ(recognizer.calls().size(), 2);
}

TEST_F(ImageExtractorTest, MissingHistoryOrUnreadableImageEndsQuietly)
{
    extract(QUuid::createUuid());

    History broken = sampleHistory(ContentType::Image, QStringLiteral("Image"));
    storeHistory(*database, broken, { row(pngType, "not a png at all") });
    extract(broken.id);

    EXPECT_TRUE(recognizer.calls().isEmpty());
    EXPECT_EQ(readHistory(*database, broken.id)->textContent, QString());
}

TEST_F(ImageExtractorTest, OnlyACopiedImageOrOneMeasuredImageFileIsRecognised)
{
    const QString shot = writeFile(QStringLiteral("shot.png"), pngBytes(sampleImage({ 64, 48 })));
    const QString other = writeFile(QStringLiteral("other.png"), pngBytes(sampleImage()));
    const QString notes = writeFile(QStringLiteral("notes.txt"), "plain words");
    struct Case {
        const char* name;
        QStringList paths;
        bool measured;
        bool recognised;
    };
    const Case cases[] = {
        { "one measured image file", { shot }, true, true },
        { "two image files carry no width", { shot, other }, false, false },
        { "one image file that was not measured", { shot }, false, false },
        { "a measured text file", { notes }, true, false },
        { "a measured file that is gone", { folder.filePath(QStringLiteral("gone.png")) }, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype callsBefore = recognizer.calls().size();
        const History stored = storedFileHistory(c.paths, c.measured);

        extract(stored.id);

        EXPECT_EQ(recognizer.calls().size() - callsBefore, c.recognised ? 1 : 0);
        EXPECT_EQ(readHistory(*database, stored.id)->textContent,
            c.recognised ? QStringLiteral("Invoice 2031\nTotal 42") : QString());
    }
    EXPECT_EQ(recognizer.calls().first().imageSize, QSize(64, 48));
}

TEST_F(ImageExtractorTest, TextAndLinkCopiesAreNotRecognisedEvenWithAnImageRow)
{
    for (const ContentType kind : { ContentType::PlainText, ContentType::URL, ContentType::RTF }) {
        History history = sampleHistory(kind, QStringLiteral("https://example.test/"));
        storeHistory(*database, history, { row(pngType, pngBytes(sampleImage())) });
        extract(history.id);
    }
    EXPECT_TRUE(recognizer.calls().isEmpty());
}

TEST_F(ImageExtractorTest, NeverOpensAFifoNamedLikeAnImage)
{
    const QString fifo = folder.filePath(QStringLiteral("waiting.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const History stored = storedFileHistory({ fifo }, true);

    extractor.extractHistoryText(stored.id, {}, database);

    // Opening the FIFO for reading would block this run until a writer came, which never happens.
    ASSERT_TRUE(extractor.waitForDone(10'000));
    EXPECT_TRUE(recognizer.calls().isEmpty());
}

TEST_F(ImageExtractorTest, HandsTheRecognizerTesseractNamesInStoredOrder)
{
    struct Case {
        QStringList localeIdentifiers;
        QStringList tesseractNames;
    };
    const Case cases[] = {
        { { QStringLiteral("fr-FR"), QStringLiteral("ja-JP") }, { QStringLiteral("fra"), QStringLiteral("jpn") } },
        { { QStringLiteral("ja-JP"), QStringLiteral("fr-FR") }, { QStringLiteral("jpn"), QStringLiteral("fra") } },
        { {}, {} }, // English alone: the recognizer always reads it
        { { QStringLiteral("xx-XX"), QStringLiteral("de-DE") }, { QStringLiteral("deu") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.localeIdentifiers.join(QLatin1Char(',')).toStdString());
        const History stored = storedImageHistory();

        extract(stored.id, c.localeIdentifiers);

        ASSERT_FALSE(recognizer.calls().isEmpty());
        EXPECT_EQ(recognizer.calls().last().languages, c.tesseractNames);
    }
}

// Draws the lines in black on white, one under the other, as a screenshot of text would show them.
QImage renderedLines(const QStringList& lines)
{
    constexpr int pixelSize = 48;
    QImage image(pixelSize * 30, pixelSize * 2 * int(lines.size() + 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int i = 0; i < lines.size(); ++i) {
        painter.drawText(pixelSize, pixelSize * 2 * (i + 1), lines[i]);
    }
    painter.end();
    return image;
}

TEST(ImageExtractorWithTesseract, StoresBothLinesOfACopiedScreenshot)
{
    TesseractTextRecognizer recognizer;
    ASSERT_FALSE(recognizer.installedLanguages().isEmpty()) << "English trained data is not installed";
    const std::shared_ptr<DatabaseWriter> database = makeTestDatabase();
    const QImage screenshot
        = renderedLines({ QStringLiteral("Quorvane reads this"), QStringLiteral("Second line 42") });
    const History stored = sampleHistory(ContentType::Image, QStringLiteral("Image"));
    storeHistory(*database, stored, { row(pngType, pngBytes(screenshot)) });
    ImageExtractor extractor(recognizer, Persistence::shared());

    extractor.extractHistoryText(stored.id, {}, database);
    ASSERT_TRUE(extractor.waitForDone(60'000));
    flushWrites(*database);

    const auto history = readHistory(*database, stored.id);
    EXPECT_EQ(history->textContent.toLower(), QStringLiteral("quorvane reads this\nsecond line 42"));
    EXPECT_EQ(history->title, stored.title);
}

} // namespace
