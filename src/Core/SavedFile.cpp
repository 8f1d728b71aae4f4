#include "Core/SavedFile.h"

#include <QDir>
#include <QSaveFile>

#include <cerrno>
#include <system_error>

namespace {

// The system's words for `code`, or `fallback` when the failed step left no error number.
QString reason(int code, const QString& fallback)
{
    return code != 0 ? QString::fromStdString(std::generic_category().message(code)) : fallback;
}

} // namespace

std::optional<QString> saveFileWhole(const QString& path, const QByteArray& data, QFile::Permissions permissions)
{
    QSaveFile file(path);
    errno = 0;
    // Unbuffered: a short write at the flush of QFileDevice's buffer goes unreported, and the commit then renames
    // a cut file over the path.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return reason(errno, file.errorString());
    }
    errno = 0;
    if (file.write(data) != data.size()) {
        return reason(errno, file.errorString());
    }
    errno = 0;
    if (!file.setPermissions(permissions)) {
        return reason(errno, file.errorString());
    }
    errno = 0;
    if (!file.commit()) {
        return reason(errno, file.errorString());
    }
    return std::nullopt;
}

std::optional<QString> makeFolder(const QString& path, QFile::Permissions permissions)
{
    errno = 0;
    if (!QDir().mkpath(path)) {
        return reason(errno, QStringLiteral("cannot create the folder"));
    }
    QFile::setPermissions(path, permissions);
    return std::nullopt;
}
