#pragma once

#include "Platform/LinkMetadata/LinkMetadataProvider.h"

#include <QList>
#include <QMutex>
#include <QObject>

// Answers every fetch with a configured result, later on its own thread like the real provider, and
// records the addresses it was asked for.
class FakeLinkMetadataProvider final : public QObject, public LinkMetadataProvider {
public:
    explicit FakeLinkMetadataProvider(LinkMetadataResult answer = {}, QObject* parent = nullptr);

    void fetch(const QUrl& pageURL, Completion done) override;

    void setAnswer(const LinkMetadataResult& answer);
    QList<QUrl> requestedURLs() const;

private:
    mutable QMutex m_mutex;
    LinkMetadataResult m_answer;
    QList<QUrl> m_requested;
};
