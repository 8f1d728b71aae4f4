#include "Core/SettingsFile.h"

#include "Core/AppPaths.h"
#include "Core/Logging.h"
#include "Core/SavedFile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryFile>

#include <optional>

namespace {

constexpr int kKeptCopies = 100;

// Where the bytes are kept: the first free name, or the one that already holds the same bytes.
std::optional<QString> keptCopyPath(const QString& fileName, const QByteArray& bytes, bool& alreadyKept)
{
    for (int copy = 1; copy <= kKeptCopies; ++copy) {
        const QString path
            = fileName + QStringLiteral(".damaged") + (copy == 1 ? QString() : QStringLiteral("-%1").arg(copy));
        QFile existing(path);
        if (!existing.exists()) {
            return path;
        }
        if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) {
            alreadyKept = true;
            return path;
        }
    }
    return std::nullopt;
}

} // namespace

namespace SettingsFile {

bool isDamaged(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false; // missing, or unreadable: QSettings writes nothing over a file it cannot read
    }
    const QByteArray bytes = file.readAll();
    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/quorvane-settings-XXXXXX.conf"));
    if (bytes.isEmpty() || !copy.open() || copy.write(bytes) != bytes.size() || !copy.flush()) {
        return false;
    }
    QSettings parsed(copy.fileName(), QSettings::IniFormat);
    parsed.allKeys();
    return parsed.status() == QSettings::FormatError;
}

bool keepDamagedCopy(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSharedValues, "Cannot keep the damaged settings file %s: %s", qUtf8Printable(path),
            qUtf8Printable(file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    bool alreadyKept = false;
    const auto copyPath = keptCopyPath(path, bytes, alreadyKept);
    if (!copyPath) {
        qCWarning(lcSharedValues, "Cannot keep the damaged settings file %s: too many are kept already",
            qUtf8Printable(path));
        return false;
    }
    if (alreadyKept) {
        return true;
    }
    if (const auto failure = saveFileWhole(*copyPath, bytes, QFile::ReadOwner | QFile::WriteOwner)) {
        qCWarning(lcSharedValues, "Cannot keep the damaged settings file %s as %s: %s", qUtf8Printable(path),
            qUtf8Printable(*copyPath), qUtf8Printable(*failure));
        return false;
    }
    qCWarning(lcSharedValues, "Kept the damaged settings file %s as %s before writing it again", qUtf8Printable(path),
        qUtf8Printable(*copyPath));
    return true;
}

void sync(QSettings& settings)
{
    AppPaths::ensureSettingsDirectory();
    settings.sync();
}

bool wasWritten(const QSettings& settings, bool wasDamaged)
{
    if (wasDamaged) {
        return !isDamaged(settings.fileName());
    }
    return settings.status() == QSettings::NoError;
}

} // namespace SettingsFile
