#include "LocalHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

constexpr qint64 fillerChunkBytes = 64 * 1024;

} // namespace

LocalHttpServer::LocalHttpServer()
{
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::accept);
}

QUrl LocalHttpServer::url(const QString& target) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(target));
}

quint16 LocalHttpServer::port() const
{
    return m_server.serverPort();
}

void LocalHttpServer::serve(const QByteArray& target, const Response& response)
{
    m_responses.insert(target, response);
}

void LocalHttpServer::serveHtml(const QByteArray& target, const QByteArray& html)
{
    serveBytes(target, "text/html; charset=utf-8", html);
}

void LocalHttpServer::serveBytes(const QByteArray& target, const QByteArray& contentType, const QByteArray& body)
{
    serve(target, { .status = 200, .headers = { { "Content-Type", contentType } }, .body = body });
}

void LocalHttpServer::redirect(const QByteArray& target, const QByteArray& location, int status)
{
    serve(target, { .status = status, .headers = { { "Location", location } }, .body = {} });
}

QList<LocalHttpServer::Request> LocalHttpServer::requests() const
{
    return m_requests;
}

QList<QByteArray> LocalHttpServer::requestedTargets() const
{
    QList<QByteArray> targets;
    for (const Request& request : m_requests) {
        targets.append(request.target);
    }
    return targets;
}

int LocalHttpServer::connectionCount() const
{
    return m_connections;
}

void LocalHttpServer::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        ++m_connections;
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
    }
}

void LocalHttpServer::readRequest(QTcpSocket* socket)
{
    if (socket->property("answered").toBool() || !socket->peek(1 << 16).contains("\r\n\r\n")) {
        return;
    }
    socket->setProperty("answered", true);
    const QList<QByteArray> lines = socket->readAll().split('\n');
    Request request;
    request.target = lines.value(0).split(' ').value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0) {
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
    }
    m_requests.append(request);
    answer(socket, m_responses.value(request.target, Response{ .status = 404, .headers = {}, .body = "not here" }));
}

void LocalHttpServer::answer(QTcpSocket* socket, const Response& response)
{
    if (response.kind == Response::Kind::Silent) {
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers) {
        head += name + ": " + value + "\r\n";
    }
    head += "Connection: close\r\n";
    if (response.kind == Response::Kind::Complete) {
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    }
    socket->write(head + "\r\n" + response.body);
    if (response.kind == Response::Kind::Complete) {
        socket->disconnectFromHost();
        return;
    }
    // Without a length the body runs until the connection closes, which only the client will do.
    connect(socket, &QTcpSocket::bytesWritten, socket, [socket] { keepFeeding(socket); });
    keepFeeding(socket);
}

void LocalHttpServer::keepFeeding(QTcpSocket* socket)
{
    if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < fillerChunkBytes) {
        socket->write(QByteArray(fillerChunkBytes, ' '));
    }
}

RefusingPort::RefusingPort()
    : m_socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
        && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        m_port = ntohs(address.sin_port);
    }
}

RefusingPort::~RefusingPort()
{
    if (m_socket >= 0) {
        ::close(m_socket);
    }
}

QUrl RefusingPort::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_port));
}
