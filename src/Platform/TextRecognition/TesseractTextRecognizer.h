#pragma once

#include "Platform/TextRecognition/TextRecognizer.h"

#include <mutex>

// Text recognition with Tesseract's LSTM engine. English is always read; requested languages join it
// when their trained data is installed. Each call uses its own engine instance, so calls may run on
// several threads at once.
class TesseractTextRecognizer final : public TextRecognizer {
public:
    // `tessdataDirectory` empty: the folder Tesseract itself uses (TESSDATA_PREFIX or its built-in path).
    explicit TesseractTextRecognizer(QString tessdataDirectory = {});

    std::optional<QString> recognizeText(const QImage& image, const QStringList& tesseractLanguages) override;

    // Names of the installed trained data ("eng", "fra", "script/Latin", ...); empty when English itself
    // cannot be loaded, in which case every recognition returns none.
    QStringList installedLanguages() const override;

private:
    void discoverInstalledData() const;
    QString languageSpecification(const QStringList& requested) const;

    QString m_requestedDirectory;
    mutable std::once_flag m_discovered;
    mutable QString m_dataDirectory;
    mutable QStringList m_installed;
};
