#include "Extensions/DataHashing.h"

#include <openssl/evp.h>

namespace {

QString hexOf(const unsigned char* digest, unsigned int length)
{
    const QByteArray raw(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(length));
    return QString::fromLatin1(raw.toHex());
}

} // namespace

QString sha256HexString(const QByteArray& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.constData(), static_cast<size_t>(bytes.size()), digest, &length, EVP_sha256(), nullptr) != 1) {
        return {};
    }
    return hexOf(digest, length);
}

struct Sha256Hasher::Context {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(context); }
};

Sha256Hasher::Sha256Hasher()
    : m_context(std::make_unique<Context>())
{
    m_failed = !m_context->context || EVP_DigestInit_ex(m_context->context, EVP_sha256(), nullptr) != 1;
}

Sha256Hasher::~Sha256Hasher() = default;

void Sha256Hasher::addData(QByteArrayView bytes)
{
    if (!m_failed && !bytes.isEmpty()) {
        m_failed = EVP_DigestUpdate(m_context->context, bytes.data(), static_cast<size_t>(bytes.size())) != 1;
    }
}

QString Sha256Hasher::hexResult()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (m_failed || EVP_DigestFinal_ex(m_context->context, digest, &length) != 1) {
        m_failed = true;
        return {};
    }
    m_failed = true; // a context is finished once
    return hexOf(digest, length);
}
