#include "SharedValues/SharedValueStore.h"

#include "Core/AppPaths.h"
#include "Core/Logging.h"
#include "Core/ProcessInstance.h"
#include "Core/SavedFile.h"
#include "Core/SettingsFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>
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
    m_settingsFailureLogged = false;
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
        if (!m_settingsFailureLogged && SettingsFile::isDamaged(m_settings->fileName())) {
            m_settingsFailureLogged = true;
            qCWarning(lcSharedValues).noquote()
                << "Could not read the settings file" << m_settings->fileName()
                << "whole: the settings after its first damaged line start from their defaults, and the file is "
                   "kept beside it before anything is written to it";
        }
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
    const QString path = AppPaths::settingsFile();
    const bool damaged = SettingsFile::isDamaged(path);
    if (damaged && !SettingsFile::keepDamagedCopy(path)) {
        qCWarning(lcSharedValues) << "Not writing the setting" << name << "to" << path
                                  << "; the change holds until Quorvane quits";
        return;
    }
    QSettings& file = settings();
    file.setValue(name, stored);
    SettingsFile::sync(file);
    const bool written = SettingsFile::wasWritten(file, damaged);
    if (damaged) {
        m_settings.reset(); // it goes on reporting the damage it read: the next write starts afresh
    }
    if (!written) {
        qCWarning(lcSharedValues) << "Could not write the setting" << name << "to" << path;
        return;
    }
    QFile::setPermissions(path, ownerReadWrite);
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
    const auto failure = AppPaths::ensureDataDirectory()
        ? saveFileWhole(path, QJsonDocument(stored.toJsonArray()).toJson(QJsonDocument::Compact), ownerReadWrite)
        : std::optional<QString>(QStringLiteral("the data folder cannot be created"));
    if (failure) {
        qCWarning(lcSharedValues).noquote() << "Could not write" << path << ":" << *failure;
    }
}
