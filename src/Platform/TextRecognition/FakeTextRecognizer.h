#pragma once

#include "Platform/TextRecognition/TextRecognizer.h"

#include <QList>
#include <QMutex>

// Answers every request with a configured text and records what it was asked. Thread-safe like the
// real recognizer.
class FakeTextRecognizer final : public TextRecognizer {
public:
    struct Call {
        QSize imageSize;
        QStringList languages;
    };

    explicit FakeTextRecognizer(std::optional<QString> answer = std::nullopt);

    std::optional<QString> recognizeText(const QImage& image, const QStringList& tesseractLanguages) override;

    QStringList installedLanguages() const override;

    void setAnswer(std::optional<QString> answer);
    void setInstalledLanguages(const QStringList& languages);
    QList<Call> calls() const;

private:
    mutable QMutex m_mutex;
    std::optional<QString> m_answer;
    QList<Call> m_calls;
    QStringList m_installed{ QStringLiteral("eng") };
};
