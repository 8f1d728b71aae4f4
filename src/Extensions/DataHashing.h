#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// SHA-256 of the bytes as 64 lower-case hexadecimal digits; the text behind every content hash.
// Gives an empty text only if the digest itself cannot be computed (OpenSSL failure).
QString sha256HexString(const QByteArray& bytes);

// The same digest over pieces added one after another (through OpenSSL, several times faster than
// QCryptographicHash on the megabytes of a copied image).
class Sha256Hasher final {
public:
    Sha256Hasher();
    ~Sha256Hasher();
    Sha256Hasher(const Sha256Hasher&) = delete;
    Sha256Hasher& operator=(const Sha256Hasher&) = delete;

    void addData(QByteArrayView bytes);
    // The digest of everything added, as sha256HexString gives it; empty on an OpenSSL failure.
    QString hexResult();

private:
    struct Context;
    std::unique_ptr<Context> m_context;
    bool m_failed = false;
};
