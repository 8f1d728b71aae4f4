#include "Core/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

constexpr QFile::Permissions ownerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

bool ensureOwnerOnlyFolder(const QString& path)
{
    // Made with its mode at once, never open to others meanwhile.
    if (!QFileInfo(path).isDir()) {
        QDir().mkpath(QFileInfo(path).path());
        QDir().mkdir(path, ownerOnlyFolder);
    }
    // One already there, or made by another process meanwhile, is made owner-only as well.
    return QFileInfo(path).isDir() && QFile::setPermissions(path, ownerOnlyFolder);
}

} // namespace

namespace AppPaths {

QString dataDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
        + QLatin1String(applicationName);
}

bool ensureDataDirectory()
{
    return ensureOwnerOnlyFolder(dataDirectory());
}

QString settingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
        + QLatin1String(applicationName) + QLatin1Char('/') + QLatin1String(applicationName) + QLatin1String(".conf");
}

bool ensureSettingsDirectory()
{
    return ensureOwnerOnlyFolder(QFileInfo(settingsFile()).path());
}

QString sharedImagesDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1Char('/')
        + QLatin1String(applicationName) + QStringLiteral("/Shared Images");
}

} // namespace AppPaths
