#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <utility>

class QTcpSocket;

// A tiny HTTP/1.1 server on 127.0.0.1 serving canned answers by request target, one request per
// connection. It records every request so tests can see what a client sent.
class LocalHttpServer final : public QObject {
public:
    struct Response {
        enum class Kind {
            Complete, // status, headers and body, then the connection closes
            Endless, // status and headers, then filler after the body for as long as the client reads
            Silent, // accepts the request and never answers
        };
        int status = 200;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
        Kind kind = Kind::Complete;
    };

    struct Request {
        QByteArray target; // path and query
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    LocalHttpServer();

    QUrl url(const QString& target) const;
    quint16 port() const;

    void serve(const QByteArray& target, const Response& response);
    void serveHtml(const QByteArray& target, const QByteArray& html);
    void serveBytes(const QByteArray& target, const QByteArray& contentType, const QByteArray& body);
    void redirect(const QByteArray& target, const QByteArray& location, int status = 302);

    QList<Request> requests() const;
    QList<QByteArray> requestedTargets() const;
    int connectionCount() const;

private:
    void accept();
    void readRequest(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Response& response);
    static void keepFeeding(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QByteArray, Response> m_responses;
    QList<Request> m_requests;
    int m_connections = 0;
};

// A port on 127.0.0.1 that refuses every connection while this lives: bound, never listened on and not shared, so
// no other process can take it meanwhile, as it could a port that was free a moment ago.
class RefusingPort final {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    // http://127.0.0.1:<port>/
    QUrl url() const;

private:
    int m_socket = -1;
    quint16 m_port = 0;
};
