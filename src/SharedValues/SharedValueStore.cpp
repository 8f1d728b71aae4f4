#include "SharedValues/SharedValueStore.h"
#include "Core/Logging.h"

#include "Core/AppPaths.h"
#include "Core/ProcessInstance.h"

#include <QCoreApplication>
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
        found->readProblem.reset();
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

std::optional<QVariant> SharedValueStore::readStored(
    SharedKeyKind kind, const QString& name, std::optional<QString>& problem)
{
    return kind == SharedKeyKind::Settings ? readSetting(name) : readJsonFile(name, problem);
}

void SharedValueStore::writeStored(SharedKeyKind kind, const QString& name, const QVariant& stored, const Entry& found)
{
    if (kind == SharedKeyKind::Settings) {
        writeSetting(name, stored);
    } else if (found.readProblem) {
        // Writing now would replace what the user has in the file with a list built from part of it.
        qCWarning(lcSharedValues).noquote() << "Not writing" << jsonFilePath(name) << "because it did not read whole ("
                                            << *found.readProblem << "); the change holds until Quorvane quits";
    } else {
        writeJsonFile(name, stored);
    }
}

QString SharedValueStore::rejectedElementsProblem(const QString& fileName, int rejected)
{
    qCWarning(lcSharedValues).noquote() << "Left out" << rejected << "entries of" << jsonFilePath(fileName)
                                        << "that do not have the expected form";
    return QCoreApplication::translate("SharedValueStore", "Entries of “%1” that do not have the expected form: %2.")
        .arg(jsonFilePath(fileName))
        .arg(rejected);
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

std::optional<QVariant> SharedValueStore::readJsonFile(const QString& fileName, std::optional<QString>& problem) const
{
    QFile file(jsonFilePath(fileName));
    if (!file.exists()) {
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSharedValues) << "Could not read" << file.fileName() << ":" << file.errorString();
        problem = QCoreApplication::translate("SharedValueStore", "“%1” cannot be read: %2.")
                      .arg(file.fileName(), file.errorString());
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        qCWarning(lcSharedValues) << file.fileName() << "does not hold a JSON array; using the default";
        problem = error.error != QJsonParseError::NoError
            ? QCoreApplication::translate("SharedValueStore", "“%1” is not valid JSON: %2 at byte %3.")
                  .arg(file.fileName(), error.errorString())
                  .arg(error.offset)
            : QCoreApplication::translate("SharedValueStore", "“%1” does not hold a JSON list.").arg(file.fileName());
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
