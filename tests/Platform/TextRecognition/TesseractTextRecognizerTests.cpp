/*
 * Tests TesseractTextRecognizer by drawing known lines of text into images with QPainter and
 * checking the string read back: lines in order joined by line feeds, and no result for images
 * without text or a recognizer without trained data. Language lists may name languages that are
 * not installed, and a recognizer pointed at an empty folder finds trained data linked into it
 * later. Several concurrent calls share one recognizer, and each must return its own word.
 * `lowered` makes most comparisons ignore capitalisation.
 */
#include "Platform/TextRecognition/TesseractTextRecognizer.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFuture>
#include <QPainter>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <ostream>

// Readable failure messages for recognised text.
namespace {

// Drawing options for renderLines: 48-pixel text on white unless a test sets otherwise.
struct Rendering {
    int pixelSize = 48;
    QColor background = Qt::white;
};

// Draws each line in DejaVu Sans, black, one under the other, the way a screenshot would show them.
QImage renderLines(const QStringList& lines, const Rendering& rendering = {})
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(rendering.pixelSize);
    // Each line gets twice the pixel size in height. The image is 30 pixel sizes wide and one line
    // taller than the text, so 48-pixel text in two lines gives 1440 by 288.
    const int lineHeight = rendering.pixelSize * 2;
    QImage image(rendering.pixelSize * 30, lineHeight * int(lines.size() + 1), QImage::Format_ARGB32);
    image.fill(rendering.background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int i = 0; i < lines.size(); ++i) {
        // The y value is the baseline, so the first line sits one full line height down (96 at 48
        // pixels). This leaves room above it for ascenders.
        painter.drawText(rendering.pixelSize, lineHeight * (i + 1), lines[i]);
    }
    painter.end();
    return image;
}

const QStringList twoLines{ QStringLiteral("Hello Quorvane"), QStringLiteral("Second line 42") };

// Passes std::nullopt through unchanged and lowercases only a present text.
std::optional<QString> lowered(std::optional<QString> text)
{
    if (text) {
        *text = text->toLower();
    }
    return text;
}

class TesseractTextRecognizerTest : public ::testing::Test {
protected:
    TesseractTextRecognizer recognizer;
};

TEST_F(TesseractTextRecognizerTest, ReadsLinesInOrderJoinedByLineFeed)
{
    EXPECT_EQ(
        lowered(recognizer.recognizeText(renderLines(twoLines), {})), QStringLiteral("hello quorvane\nsecond line 42"));
}

TEST_F(TesseractTextRecognizerTest, ReadsDarkTextOnTransparentBackground)
{
    // The image is ARGB32, so filling it with Qt::transparent leaves only the black glyphs opaque.
    const QImage image = renderLines(twoLines, { .pixelSize = 48, .background = Qt::transparent });
    EXPECT_EQ(lowered(recognizer.recognizeText(image, {})), QStringLiteral("hello quorvane\nsecond line 42"));
}

TEST_F(TesseractTextRecognizerTest, ReadsSmallInterfaceSizedText)
{
    const QStringList lines{ QStringLiteral("Quarterly report for March"),
        QStringLiteral("The quick brown fox jumps over 13 lazy dogs") };
    const QImage image = renderLines(lines, { .pixelSize = 10 });
    // At 10 pixels the text is compared exactly, capitalisation included, with no lowering.
    EXPECT_EQ(recognizer.recognizeText(image, {}), lines.join(QLatin1Char('\n')));
}

TEST_F(TesseractTextRecognizerTest, ImagesWithoutTextGiveNone)
{
    QImage blank(640, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(recognizer.recognizeText(blank, {}), std::nullopt);
    // A null QImage must also give no text rather than an empty string.
    EXPECT_EQ(recognizer.recognizeText(QImage(), {}), std::nullopt);
}

TEST_F(TesseractTextRecognizerTest, SkipsLanguagesThatAreNotInstalled)
{
    ASSERT_TRUE(recognizer.installedLanguages().contains(QStringLiteral("eng")));
    ASSERT_FALSE(recognizer.installedLanguages().contains(QStringLiteral("xyz")));
    // "xyz" is asserted absent above, so this shows that an unknown language is skipped and
    // English alone still reads the image.
    EXPECT_EQ(
        lowered(recognizer.recognizeText(renderLines(twoLines), { QStringLiteral("xyz"), QStringLiteral("eng") })),
        QStringLiteral("hello quorvane\nsecond line 42"));
}

TEST_F(TesseractTextRecognizerTest, WithoutTrainedDataEveryRecognitionGivesNone)
{
    // No trained data can be found under a folder that does not exist.
    TesseractTextRecognizer unavailable(QStringLiteral("/nonexistent/tessdata"));
    EXPECT_TRUE(unavailable.installedLanguages().isEmpty());
    EXPECT_EQ(unavailable.recognizeText(renderLines(twoLines), {}), std::nullopt);
}

// Trained data installed while the program runs is used without a restart: English that was missing, and a
// further language (a copy of English under another name stands for it).
TEST_F(TesseractTextRecognizerTest, TrainedDataInstalledLaterIsFound)
{
    QString english;
    // Looks for English trained data, first under TESSDATA_PREFIX, then in two system folders. The
    // isEmpty check skips an unset variable, because QDir("") would point at the current folder.
    for (const QString& folder :
        { qEnvironmentVariable("TESSDATA_PREFIX"), QStringLiteral("/usr/share/tesseract-ocr/5/tessdata"),
            QStringLiteral("/usr/share/tesseract-ocr/4.00/tessdata") }) {
        const QString file = QDir(folder).filePath(QStringLiteral("eng.traineddata"));
        if (!folder.isEmpty() && QFileInfo::exists(file)) {
            english = file;
            break;
        }
    }
    ASSERT_FALSE(english.isEmpty()) << "English trained data is installed";
    // This empty temporary folder is the recognizer's trained-data folder, created before any data
    // is in it.
    QTemporaryDir tessdata;
    TesseractTextRecognizer later(tessdata.path());
    EXPECT_TRUE(later.installedLanguages().isEmpty());
    EXPECT_EQ(later.recognizeText(renderLines(twoLines), {}), std::nullopt);

    // A symbolic link to the found file stands in for installing English while the recognizer
    // already exists.
    ASSERT_TRUE(QFile::link(english, tessdata.filePath(QStringLiteral("eng.traineddata"))));
    EXPECT_EQ(
        lowered(later.recognizeText(renderLines(twoLines), {})), QStringLiteral("hello quorvane\nsecond line 42"));
    EXPECT_EQ(later.installedLanguages(), QStringList{ QStringLiteral("eng") });

    // The same English data under the name xyz must then appear as a second installed language.
    ASSERT_TRUE(QFile::link(english, tessdata.filePath(QStringLiteral("xyz.traineddata"))));
    EXPECT_EQ(later.installedLanguages(), (QStringList{ QStringLiteral("eng"), QStringLiteral("xyz") }));
}

TEST_F(TesseractTextRecognizerTest, ConcurrentCallsEachGetTheirOwnText)
{
    const QStringList words{ QStringLiteral("Apple"), QStringLiteral("Banana"), QStringLiteral("Cherry"),
        QStringLiteral("Damson") };
    QList<QFuture<std::optional<QString>>> futures;
    for (const QString& word : words) {
        // Each task captures its own copy of the word and shares the fixture's recognizer.
        futures.append(QtConcurrent::run([this, word] { return recognizer.recognizeText(renderLines({ word }), {}); }));
    }
    for (int i = 0; i < words.size(); ++i) {
        // result() blocks until that task has finished, and futures[i] belongs to words[i].
        EXPECT_EQ(futures[i].result(), words[i]);
    }
}

} // namespace
