#include "Platform/TextRecognition/FakeTextRecognizer.h"

#include <QMutexLocker>

FakeTextRecognizer::FakeTextRecognizer(std::optional<QString> answer)
    : m_answer(std::move(answer))
{
}

std::optional<QString> FakeTextRecognizer::recognizeText(const QImage& image, const QStringList& tesseractLanguages)
{
    QMutexLocker lock(&m_mutex);
    m_calls.append({ image.size(), tesseractLanguages });
    return m_answer;
}

void FakeTextRecognizer::setAnswer(std::optional<QString> answer)
{
    QMutexLocker lock(&m_mutex);
    m_answer = std::move(answer);
}

QList<FakeTextRecognizer::Call> FakeTextRecognizer::calls() const
{
    QMutexLocker lock(&m_mutex);
    return m_calls;
}

QStringList FakeTextRecognizer::installedLanguages() const
{
    const QMutexLocker locker(&m_mutex);
    return m_installed;
}

void FakeTextRecognizer::setInstalledLanguages(const QStringList& languages)
{
    const QMutexLocker locker(&m_mutex);
    m_installed = languages;
}
