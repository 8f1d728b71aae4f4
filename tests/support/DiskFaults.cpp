#include "DiskFaults.h"

#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The page size a SQLite file gives in its header (bytes 16-17, big-endian; 1 stands for 65536).
qint64 pageSize(const QByteArray& header)
{
    const int value = (quint8(header[16]) << 8) | quint8(header[17]);
    return value == 1 ? 65536 : value;
}

} // namespace

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray damageDatabasePages(const QString& path, double fraction, int count)
{
    QByteArray bytes = fileBytes(path);
    if (bytes.size() < 100) {
        return {};
    }
    const qint64 size = pageSize(bytes);
    const qint64 pages = bytes.size() / size;
    const qint64 first = qMax<qint64>(1, qint64(double(pages) * fraction));
    if (first + count > pages) {
        return {};
    }
    for (qint64 page = first; page < first + count; ++page) {
        for (qint64 i = 0; i < size; ++i) {
            bytes[page * size + i] = char(0xA5 ^ (i & 0xFF));
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return {};
    }
    return bytes;
}

UnwritableFile::UnwritableFile(QString path)
    : m_path(std::move(path))
    , m_asRoot(::geteuid() == 0)
{
    m_active = m_asRoot ? setImmutable(true)
                        : QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
}

UnwritableFile::~UnwritableFile()
{
    if (!m_active) {
        return;
    }
    if (m_asRoot) {
        setImmutable(false);
    } else {
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    }
}

bool UnwritableFile::setImmutable(bool immutable) const
{
    const int descriptor = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(descriptor);
    return done;
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    m_previousLimit = limit.rlim_cur;
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = m_previousLimit;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_previousHandler);
}
