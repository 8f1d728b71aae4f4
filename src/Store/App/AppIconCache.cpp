#include "Store/App/AppIconCache.h"

#include "Database/DatabaseWriter.h"
#include "Database/DefaultDatabase.h"
#include "Extensions/ImageExtensions.h"
#include "Platform/Workspace/Workspace.h"
#include "Store/RecordQueries.h"
#include "Store/UUIDText.h"

#include <QPixmap>

namespace {

constexpr int storedIconSide = 18;

// What the shared cache asks before main has given it the desktop's workspace: no application is known.
class NoWorkspace final : public Workspace {
public:
    std::optional<RunningApplication> frontmostApplication() override { return std::nullopt; }
    QList<RunningApplication> runningApplications() override { return {}; }
    std::optional<QString> applicationDesktopFile(const QString&) override { return std::nullopt; }
    std::optional<QString> applicationName(const QString&) override { return std::nullopt; }
    QIcon applicationIcon(const QString&) override { return {}; }
    std::optional<QByteArray> iconPNGData(const QString&) override { return std::nullopt; }
    std::optional<QByteArray> iconPNGData(const RunningApplication&) override { return std::nullopt; }
    std::optional<WindowID> activeWindow() override { return std::nullopt; }
    bool activateWindow(WindowID) override { return false; }
    bool isActiveWindow(WindowID) override { return false; }
};

Workspace*& sharedWorkspace()
{
    static Workspace* workspace = nullptr;
    return workspace;
}

} // namespace

AppIconCache& AppIconCache::shared()
{
    static NoWorkspace none;
    static AppIconCache instance(sharedWorkspace() != nullptr ? *sharedWorkspace() : none, DefaultDatabase::get());
    return instance;
}

void AppIconCache::setSharedWorkspace(Workspace& workspace)
{
    sharedWorkspace() = &workspace;
}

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
