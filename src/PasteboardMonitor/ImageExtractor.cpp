#include "PasteboardMonitor/ImageExtractor.h"

#include "Core/Logging.h"
#include "Database/DatabaseWriter.h"
#include "Extensions/ImageExtensions.h"
#include "Platform/Pasteboard/TypeRegistry.h"
#include "Platform/TextRecognition/TextRecognizer.h"
#include "Settings/RecognitionLanguage.h"
#include "Store/History/History.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Store/RecordQueries.h"

#include <QFileInfo>

#include <exception>

namespace {

// Tesseract reads pages of a few thousand pixels; a larger image is scaled down to this longer side
// rather than decoded whole.
constexpr int maximumRecognizedPixelSize = 10'000;

const QString imageType = QStringLiteral("public.image");

// An image file of a file copy: a local file of an image type that is a regular file of a readable size.
// Devices and FIFOs are refused before anything opens them.
std::optional<QImage> imageOfFile(const QUrl& url)
{
    const auto type = TypeRegistry::fileContentType(url);
    if (!type || !TypeRegistry::conformsTo(*type, imageType)) {
        return std::nullopt;
    }
    const QFileInfo info(url.toLocalFile());
    if (!info.isFile() || info.size() > ImageExtractor::maximumImageFileBytes) {
        return std::nullopt;
    }
    return thumbnailImage(info.filePath(), maximumRecognizedPixelSize);
}

QList<QImage> imagesOfFiles(const QList<QUrl>& urls)
{
    QList<QImage> result;
    for (const QUrl& url : urls) {
        if (auto image = imageOfFile(url)) {
            result.append(*image);
        }
    }
    return result;
}

} // namespace

ImageExtractor::ImageExtractor(TextRecognizer& recognizer, const Persistence& persistence)
    : m_recognizer(recognizer)
    , m_persistence(persistence)
{
    // Recognition is heavy; a burst of copied images should not take every core.
    m_pool.setMaxThreadCount(2);
}

ImageExtractor::~ImageExtractor()
{
    m_pool.clear();
    m_pool.waitForDone();
}

void ImageExtractor::extractHistoryText(
    const QUuid& historyID, const QStringList& languages, std::shared_ptr<DatabaseWriter> database)
{
    if (!database) {
        return;
    }
    m_pool.start([this, historyID, names = tesseractLanguages(languages), database = std::move(database)] {
        run(historyID, names, database);
    });
}

bool ImageExtractor::waitForDone(int timeoutMs)
{
    return m_pool.waitForDone(timeoutMs);
}

QStringList ImageExtractor::tesseractLanguages(const QStringList& localeIdentifiers)
{
    QStringList names;
    for (const QString& identifier : localeIdentifiers) {
        if (const auto language = fromRawValue<RecognitionLanguage>(identifier)) {
            names.append(tesseractLanguage(*language));
        }
    }
    return names;
}

QList<QImage> ImageExtractor::imagesOfHistory(const QUuid& historyID, DatabaseWriter& database) const
{
    std::optional<History> history;
    QList<PasteboardItem> rows;
    try {
        database.read([&](Database& db) {
            history = fetchFirst<History>(db, History::byID(historyID));
            if (history) {
                rows = fetchAll<PasteboardItem>(db, pasteboardItemsOfHistory(historyID));
            }
        });
    } catch (const std::exception& error) {
        qCInfo(lcRecognition) << "The copy to recognise could not be read:" << error.what();
        return {};
    }
    if (!history || rows.isEmpty()) {
        return {};
    }
    switch (history->contentType) {
    case ContentType::Image:
        if (auto image = imageFromPasteboardItems(rows, m_persistence)) {
            return { *image };
        }
        return {};
    case ContentType::File:
        // Only a copy of exactly one image file has a measured width; several files are not recognised.
        return history->metadata.width ? imagesOfFiles(fileURLs(rows)) : QList<QImage>();
    default:
        return {};
    }
}

void ImageExtractor::run(
    const QUuid& historyID, const QStringList& tesseractNames, const std::shared_ptr<DatabaseWriter>& database)
{
    QStringList texts;
    for (const QImage& image : imagesOfHistory(historyID, *database)) {
        const auto text = m_recognizer.recognizeText(image, tesseractNames);
        if (text && !text->isEmpty()) {
            texts.append(*text);
        }
    }
    if (texts.isEmpty()) {
        return;
    }
    const QString joined = texts.join(QLatin1Char('\n'));
    database->asyncWrite(
        [historyID, joined](Database& db) {
            db.run(History::byID(historyID).updateStatement({ History::TableColumns::textContent.set(joined) }));
        },
        [](std::exception_ptr error) {
            if (error) {
                qCInfo(lcRecognition) << "The recognised text could not be stored";
            }
        });
}
