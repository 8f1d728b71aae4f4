#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QUuid>

#include <memory>
#include <optional>

class DatabaseWriter;
class Persistence;
class TextRecognizer;

// Makes copied images searchable: recognises the text of a stored history's images and writes it to the
// history's `textContent`. Runs happen on a pool of its own, never on the main thread, and end quietly
// whatever fails; a run that finds no text writes nothing.
class ImageExtractor final {
public:
    // A copied image file larger than this is not read.
    static constexpr qint64 maximumImageFileBytes = 64 * 1024 * 1024;

    // The recognizer and the persistence must outlive the extractor.
    explicit ImageExtractor(TextRecognizer& recognizer, const Persistence& persistence);
    // Waits for the runs under way; runs not yet started are dropped.
    ~ImageExtractor();

    ImageExtractor(const ImageExtractor&) = delete;
    ImageExtractor& operator=(const ImageExtractor&) = delete;

    // Starts a run and returns at once. `languages` are locale identifiers ("fr-FR"); English is always
    // read, identifiers of no known language are passed over.
    void extractHistoryText(
        const QUuid& historyID, const QStringList& languages, std::shared_ptr<DatabaseWriter> database);

    // Blocks until the runs started so far have recognised their images (their writes may still be queued
    // on the database). Returns false when `timeoutMs` passed first.
    bool waitForDone(int timeoutMs = -1);

    // The Tesseract names of the languages, in the given order.
    static QStringList tesseractLanguages(const QStringList& localeIdentifiers);

    // The images whose text a history's copy shows: the copied image, or the one measured image file of a
    // file copy. Empty when the history or its rows cannot be read.
    QList<QImage> imagesOfHistory(const QUuid& historyID, DatabaseWriter& database) const;

private:
    void run(
        const QUuid& historyID, const QStringList& tesseractNames, const std::shared_ptr<DatabaseWriter>& database);

    TextRecognizer& m_recognizer;
    const Persistence& m_persistence;
    QThreadPool m_pool;
};
