#include "Store/Persistence.h"

#include "Core/ErrorReporting.h"
#include "Core/ProcessInstance.h"
#include "Core/SavedFile.h"
#include "Store/UUIDText.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

constexpr auto ownerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr auto ownerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

} // namespace

Persistence& Persistence::shared()
{
    return ProcessInstance<Persistence>::get();
}

Persistence::Persistence(const QString& dataDirectory, const QString& sharedImagesDirectory)
    : m_dataDirectory(dataDirectory)
    , m_databasePath(dataDirectory + QStringLiteral("/db.sqlite"))
    , m_assetsPath(dataDirectory + QStringLiteral("/Assets"))
    , m_sharedImages(std::make_shared<const SharedImageFiles>(sharedImagesDirectory))
{
}

std::optional<QString> Persistence::assetPath(const QString& name) const
{
    if (!UUIDText::isCanonical(name)) {
        return std::nullopt;
    }
    return m_assetsPath + QLatin1Char('/') + name;
}

bool Persistence::saveAsset(const QByteArray& data, const QString& name, QString* failure) const
{
    // A failure is reported as a runtime warning and answered with false, so the caller stores no row
    // that names a file which does not exist.
    return withErrorReporting([&] {
        const auto path = assetPath(name);
        std::optional<QString> why;
        QString message;
        if (!path) {
            why = QStringLiteral("asset names must be UUID texts");
            message = *why;
        } else if ((why = makeFolder(m_assetsPath, ownerOnlyFolder))) {
            message = QStringLiteral("cannot create %1: %2").arg(m_assetsPath, *why);
        } else if ((why = saveFileWhole(*path, data, ownerOnlyFile))) {
            message = QStringLiteral("cannot write the asset %1: %2").arg(name, *why);
        }
        if (why) {
            if (failure) {
                *failure = *why;
            }
            throw std::runtime_error(message.toStdString());
        }
    });
}

std::optional<QByteArray> Persistence::readAsset(const QString& name) const
{
    const auto path = assetPath(name);
    if (!path) {
        return std::nullopt;
    }
    const QFileInfo info(*path);
    if (!info.isFile() || info.isSymLink()) {
        return std::nullopt;
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

void Persistence::deleteAssets(const QStringList& names) const
{
    for (const QString& name : names) {
        if (const auto path = assetPath(name)) {
            QFile::remove(*path);
        }
    }
}
