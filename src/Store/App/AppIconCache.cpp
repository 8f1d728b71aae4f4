#include "Store/App/AppIconCache.h"

#include "Database/DatabaseWriter.h"
#include "Extensions/ImageExtensions.h"
#include "Platform/Workspace/Workspace.h"
#include "Store/RecordQueries.h"
#include "Store/UUIDText.h"

#include <QPixmap>

namespace {

constexpr int storedIconSide = 18;

} // namespace

AppIconCache::AppIconCache(Workspace& workspace, std::shared_ptr<DatabaseWriter> database)
    : m_workspace(workspace)
    , m_database(std::move(database))
{
    if (!m_database) {
        return;
    }
    m_observation
        = m_database->observe<QList<App>>([](Database& db) { return fetchAll<App>(db, Request(App::table())); },
            [this](QList<App> apps) { m_apps.set(std::move(apps)); });
}

std::optional<QIcon> AppIconCache::icon(const QUuid& appID)
{
    const QString key = UUIDText::uppercase(appID);
    if (auto cached = icon(key)) {
        return cached;
    }
    for (const App& app : m_apps.get()) {
        if (app.id == appID) {
            auto found = lookUp(app);
            if (found) {
                setIcon(key, *found);
            }
            return found;
        }
    }
    return std::nullopt;
}

std::optional<QIcon> AppIconCache::lookUp(const App& app) const
{
    if (!app.bundleIdentifier.isEmpty() && m_workspace.applicationDesktopFile(app.bundleIdentifier)) {
        const QIcon installed = m_workspace.applicationIcon(app.bundleIdentifier);
        if (!installed.isNull()) {
            return installed;
        }
    }
    if (!app.iconData) {
        return std::nullopt;
    }
    const auto redrawn = resizedImage(QImage::fromData(*app.iconData), storedIconSide, storedIconSide);
    return redrawn ? std::optional<QIcon>(QIcon(QPixmap::fromImage(*redrawn))) : std::nullopt;
}
