#include "SharedValues/SharedValueStore.h"
#include "Core/Logging.h"

#include "Core/AppPaths.h"
#include "Core/ProcessInstance.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSettings>

namespace {

constexpr QFile::Permissions ownerReadWrite = QFile::ReadOwner | QFile::WriteOwner;

QString jsonFilePath(const QString& fileName)
{
    return AppPaths::dataDirectory() + QLatin1Char('/') + fileName;
}

} // namespace

SharedValueStore::SharedValueStore() = default;

SharedValueStore::~SharedValueStore() = default;

SharedValueStore& SharedValueStore::shared()
{
    return ProcessInstance<SharedValueStore>::get();
}

void SharedValueStore::reset()
{
    std::lock_guard lock(m_mutex);
    for (auto& [identity, found] : m_entries) {
        found->value.reset();
    }
    m_settings.reset();
}

SharedValueStore::Entry& SharedValueStore::entry(SharedKeyKind kind, const QString& name)
{
    auto& slot = m_entries[{ kind, name }];
    if (!slot) {
        slot = std::make_unique<Entry>();
    }
    return *slot;
}

std::optional<QVariant> SharedValueStore::readStored(SharedKeyKind kind, const QString& name)
{
    return kind == SharedKeyKind::Settings ? readSetting(name) : readJsonFile(name);
}

void SharedValueStore::writeStored(SharedKeyKind kind, const QString& name, const QVariant& stored)
{
    if (kind == SharedKeyKind::Settings) {
        writeSetting(name, stored);
    } else {
        writeJsonFile(name, stored);
    }
}

QSettings& SharedValueStore::settings()
{
    if (!m_settings) {
        m_settings = std::make_unique<QSettings>(AppPaths::settingsFile(), QSettings::IniFormat);
    }
    return *m_settings;
}

std::optional<QVariant> SharedValueStore::readSetting(const QString& name)
{
    if (!settings().contains(name)) {
        return std::nullopt;
    }
    return settings().value(name);
}

void SharedValueStore::writeSetting(const QString& name, const QVariant& stored)
{
    QSettings& file = settings();
    file.setValue(name, stored);
    file.sync();
    if (file.status() != QSettings::NoError) {
        qCWarning(lcSharedValues) << "Could not write the setting" << name << "to" << file.fileName();
        return;
    }
    QFile::setPermissions(file.fileName(), ownerReadWrite);
}

std::optional<QVariant> SharedValueStore::readJsonFile(const QString& fileName) const
{
    QFile file(jsonFilePath(fileName));
    if (!file.exists()) {
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSharedValues) << "Could not read" << file.fileName() << ":" << file.errorString();
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        qCWarning(lcSharedValues) << file.fileName() << "does not hold a JSON array; using the default";
        return std::nullopt;
    }
    return QVariant(document.array());
}

void SharedValueStore::writeJsonFile(const QString& fileName, const QVariant& stored) const
{
    const QString path = jsonFilePath(fileName);
    QSaveFile file(path);
    const bool written = AppPaths::ensureDataDirectory() && file.open(QIODevice::WriteOnly)
        && file.setPermissions(ownerReadWrite)
        && file.write(QJsonDocument(stored.toJsonArray()).toJson(QJsonDocument::Compact)) >= 0 && file.commit();
    if (!written) {
        qCWarning(lcSharedValues) << "Could not write" << path << ":" << file.errorString();
    }
}
