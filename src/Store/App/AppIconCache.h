#pragma once

#include "Database/DatabaseObservation.h"
#include "SharedValues/ObservedValue.h"
#include "Store/App/App.h"
#include "Store/App/IconCache.h"

#include <QList>
#include <QUuid>

#include <memory>
#include <optional>

class DatabaseWriter;
class Workspace;

// The icons of the source applications shown beside histories, keyed by the app's id as upper-case UUID
// text. The rows of "apps" come from an observed fetch of the database, so an app stored a moment ago has
// no icon until its row has been delivered. The launch makes the program's one once the database is open and
// hands it to the windows. Main thread only.
class AppIconCache final : public IconCache {
public:
    // Starts observing the apps of the database at once; without a database it knows no icons. The
    // workspace must outlive the cache.
    AppIconCache(Workspace& workspace, std::shared_ptr<DatabaseWriter> database);

    // Every row of "apps" as last delivered; empty until the first delivery.
    const ObservedValue<QList<App>>& apps() const { return m_apps; }

    // The installed application's current icon, as the desktop gives it; for an application that is not
    // installed (or has no icon) the icon stored with its row, redrawn at 18 x 18 pixels. Found icons are
    // kept for the life of the cache; none (unknown or not yet delivered id, nothing usable) is asked
    // again next time.
    std::optional<QIcon> icon(const QUuid& appID);
    using IconCache::icon;

private:
    std::optional<QIcon> lookUp(const App& app) const;

    Workspace& m_workspace;
    std::shared_ptr<DatabaseWriter> m_database;
    ObservedValue<QList<App>> m_apps;
    DatabaseObservation m_observation;
};
