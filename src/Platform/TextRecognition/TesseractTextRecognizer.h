#pragma once

#include "Platform/TextRecognition/TextRecognizer.h"

#include <mutex>
#include <optional>

// Text recognition with Tesseract's LSTM engine. English is always read; requested languages join it
// when their trained data is installed. Each call uses its own engine instance, so calls may run on
// several threads at once. Trained data installed or removed while the program runs is noticed: the
// installed languages are read again on every installedLanguages(), and before a recognition when the trained
// data files in the data folder are no longer those last read (or when English could not be loaded).
class TesseractTextRecognizer final : public TextRecognizer {
public:
    // `tessdataDirectory` empty: the folder Tesseract itself uses (TESSDATA_PREFIX or its built-in path).
    explicit TesseractTextRecognizer(QString tessdataDirectory = {});

    std::optional<QString> recognizeText(const QImage& image, const QStringList& tesseractLanguages) override;

    // Names of the installed trained data ("eng", "fra", "script/Latin", ...), read now; empty when English
    // itself cannot be loaded, in which case every recognition returns none.
    QStringList installedLanguages() const override;

private:
    struct InstalledData {
        QString dataDirectory;
        QStringList installed; // empty: English cannot be loaded
        QStringList trainedDataFiles; // the folder's listing the languages were read with
    };

    // What is installed: read again when `reread`, when nothing usable was found last time, or when the
    // folder's trained data files changed.
    InstalledData installedData(bool reread) const;
    InstalledData discoverInstalledData() const;

    QString m_requestedDirectory;
    mutable std::mutex m_mutex;
    mutable std::optional<InstalledData> m_data;
};
