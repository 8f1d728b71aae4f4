#include "Store/Favicons/FaviconFiles.h"

#include "Core/ErrorReporting.h"
#include "Core/ProcessInstance.h"
#include "Core/SavedFile.h"
#include "Store/UUIDText.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

FaviconFiles& FaviconFiles::shared()
{
    return ProcessInstance<FaviconFiles>::get();
}

FaviconFiles::FaviconFiles(const QString& directory)
    : m_directory(directory)
{
}

std::optional<QString> FaviconFiles::pathFor(const QString& name) const
{
    if (!UUIDText::isCanonical(name)) {
        return std::nullopt;
    }
    return m_directory + QLatin1Char('/') + name;
}

bool FaviconFiles::saveFavicon(const QByteArray& bytes, const QString& name) const
{
    return withErrorReporting([&] {
        const auto path = pathFor(name);
        if (!path) {
            throw std::invalid_argument("favicon names must be UUID texts");
        }
        if (const auto failure = makeFolder(m_directory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            throw std::runtime_error(QStringLiteral("cannot create %1: %2").arg(m_directory, *failure).toStdString());
        }
        if (const auto failure = saveFileWhole(*path, bytes, QFile::ReadOwner | QFile::WriteOwner)) {
            throw std::runtime_error(QStringLiteral("cannot write %1: %2").arg(name, *failure).toStdString());
        }
    });
}

std::optional<QByteArray> FaviconFiles::faviconData(const QString& name) const
{
    const auto path = pathFor(name);
    if (!path || !QFileInfo(*path).isFile()) {
        return std::nullopt;
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

void FaviconFiles::deleteFavicons(const QStringList& names) const
{
    for (const QString& name : names) {
        if (const auto path = pathFor(name)) {
            QFile::remove(*path);
        }
    }
}
