#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>

// A reply that delivers a fixed body as if it came from the server.
class CannedReply final : public QNetworkReply {
public:
    CannedReply(const QNetworkRequest& request, QByteArray body, QObject* parent)
        : QNetworkReply(parent)
        , m_body(std::move(body))
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit downloadProgress(m_body.size(), m_body.size());
                if (!isFinished()) {
                    emit readyRead();
                    setFinished(true);
                    emit finished();
                }
            },
            Qt::QueuedConnection);
    }

    void abort() override
    {
        m_body.clear();
        setError(OperationCanceledError, QStringLiteral("Operation canceled"));
        setFinished(true);
        emit finished();
    }

    qint64 bytesAvailable() const override { return m_body.size() - m_offset + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = std::min<qint64>(maxSize, m_body.size() - m_offset);
        std::copy_n(m_body.constData() + m_offset, count, data);
        m_offset += count;
        return count;
    }

private:
    QByteArray m_body;
    qint64 m_offset = 0;
};

class CannedNetwork final : public QNetworkAccessManager {
public:
    QByteArray body;
    QList<QUrl> requested;

protected:
    QNetworkReply* createRequest(Operation, const QNetworkRequest& request, QIODevice*) override
    {
        requested.append(request.url());
        return new CannedReply(request, body, this);
    }
};
