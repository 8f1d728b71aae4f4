#include "Platform/LinkMetadata/FakeLinkMetadataProvider.h"

#include <QMutexLocker>

FakeLinkMetadataProvider::FakeLinkMetadataProvider(LinkMetadataResult answer, QObject* parent)
    : QObject(parent)
    , m_answer(std::move(answer))
{
}

void FakeLinkMetadataProvider::fetch(const QUrl& pageURL, Completion done)
{
    QMutexLocker lock(&m_mutex);
    m_requested.append(pageURL);
    QMetaObject::invokeMethod(
        this, [answer = m_answer, done = std::move(done)] { done(answer); }, Qt::QueuedConnection);
}

void FakeLinkMetadataProvider::setAnswer(const LinkMetadataResult& answer)
{
    QMutexLocker lock(&m_mutex);
    m_answer = answer;
}

QList<QUrl> FakeLinkMetadataProvider::requestedURLs() const
{
    QMutexLocker lock(&m_mutex);
    return m_requested;
}
