#include "Store/App/AppRecords.h"
#include "Core/Clock.h"

#include "Platform/Workspace/ApplicationIcon.h"
#include "Platform/Workspace/Workspace.h"
#include "Store/RecordQueries.h"
#include "Store/RowCoding.h"

#include <QIcon>

namespace {

QIcon networkIcon()
{
    for (const char* name : { "network-workgroup", "network-wired" }) {
        const QIcon themed = QIcon::fromTheme(QLatin1String(name));
        if (!themed.isNull()) {
            return themed;
        }
    }
    return {};
}

} // namespace

App::Draft appDraft(const QString& bundleIdentifier, const QString& name, Workspace& workspace)
{
    App::Draft draft;
    draft.id = QUuid::createUuid();
    draft.bundleIdentifier = bundleIdentifier;
    draft.name = name;
    draft.createdAt = Clock::now();
    if (workspace.applicationDesktopFile(bundleIdentifier)) {
        draft.iconData = workspace.iconPNGData(bundleIdentifier);
    } else {
        draft.iconData = ApplicationIcon::pngData(networkIcon());
    }
    return draft;
}

std::optional<App> fetchApp(Database& db, const QUuid& id)
{
    return fetchFirst<App>(db, Request(App::table()).filter(App::TableColumns::id == RowEncoding::uuid(id)));
}
