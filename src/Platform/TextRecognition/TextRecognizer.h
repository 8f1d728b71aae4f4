#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// Recognises the text shown in a bitmap. Implementations are called on worker threads, possibly
// several at once, and block until recognition has finished.
class TextRecognizer {
public:
    virtual ~TextRecognizer() = default;

    // Every recognised line in reading order, each trimmed, empty lines dropped, joined by "\n".
    // `tesseractLanguages` are Tesseract language names ("fra", "jpn", ...) read in addition to English;
    // names that are not installed are skipped. Returns none when the image holds no text, is null,
    // or recognition failed.
    virtual std::optional<QString> recognizeText(const QImage& image, const QStringList& tesseractLanguages) = 0;

    // The Tesseract language names whose trained data is installed ("eng", "fra", "chi_sim", ...); empty
    // when none can be loaded. May take a while the first time: call it off the main thread.
    virtual QStringList installedLanguages() const = 0;
};
