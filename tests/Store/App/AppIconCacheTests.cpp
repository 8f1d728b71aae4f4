#include "Store/ActionsTestSupport.h"

#include "Extensions/ImageExtensions.h"
#include "Platform/Workspace/ApplicationIcon.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "Store/App/AppIconCache.h"
#include "Store/App/AppRecords.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QPixmap>

using namespace ActionsTest;

namespace {

const QString editorID = QStringLiteral("org.example.Editor");

QIcon squareIcon(int side, Qt::GlobalColor color)
{
    QPixmap pixmap(side, side);
    pixmap.fill(color);
    return QIcon(pixmap);
}

QByteArray storedPNG();

class AppIconCacheTest : public ::testing::Test {
protected:
    std::shared_ptr<DatabaseQueue> db = makeTestDatabase();
    FakeWorkspace workspace;

    App insertApp(const QString& bundleIdentifier, std::optional<QByteArray> iconData)
    {
        App::Draft draft;
        draft.id = QUuid::createUuid();
        draft.bundleIdentifier = bundleIdentifier;
        draft.iconData = std::move(iconData);
        db->write([&](Database& d) { insertDrafts(d, QList<App::Draft>{ draft }); });
        return App{ RecordID{ *draft.id }, draft };
    }

    void installEditor(const QIcon& icon)
    {
        DesktopEntry entry;
        entry.id = editorID;
        entry.path = "/usr/share/applications/org.example.Editor.desktop";
        entry.name = "Editor";
        workspace.addDesktopEntry(entry);
        workspace.setIcon(editorID, icon);
    }

    static bool delivered(AppIconCache& cache, qsizetype count)
    {
        return TestSupport::waitUntil([&] { return cache.apps().get().size() == count; });
    }
};

QByteArray storedPNG()
{
    return *ApplicationIcon::pngData(squareIcon(128, Qt::green));
}

} // namespace

TEST_F(AppIconCacheTest, InstalledApplicationsShowTheirCurrentIconAsTheDesktopGivesIt)
{
    const QIcon current = squareIcon(64, Qt::red);
    installEditor(current);
    const App app = insertApp(editorID, storedPNG());
    AppIconCache cache(workspace, db);
    ASSERT_TRUE(delivered(cache, 1));

    const auto icon = cache.icon(app.id);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->availableSizes(), QList<QSize>({ QSize(64, 64) }));
    EXPECT_EQ(cache.icon(app.id)->cacheKey(), icon->cacheKey()) << "the second call is served from the cache";
    EXPECT_EQ(workspace.calls().count("applicationIcon " + editorID), 1);
}

TEST_F(AppIconCacheTest, UninstalledApplicationsShowTheStoredIconAt18Pixels)
{
    const App app = insertApp("org.example.Gone", storedPNG());
    AppIconCache cache(workspace, db);
    ASSERT_TRUE(delivered(cache, 1));

    const auto icon = cache.icon(app.id);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->availableSizes(), QList<QSize>({ QSize(18, 18) }));
    EXPECT_EQ(icon->pixmap(18, 18).toImage().pixelColor(9, 9), QColor(Qt::green));
}

TEST_F(AppIconCacheTest, NoIconIsNotCachedAndIsAskedForAgain)
{
    const App bare = insertApp(QString(), std::nullopt);
    const App broken = insertApp("org.example.Broken", QByteArray("not a png"));
    AppIconCache cache(workspace, db);
    ASSERT_TRUE(delivered(cache, 2));
    EXPECT_FALSE(cache.icon(bare.id));
    EXPECT_FALSE(cache.icon(broken.id));

    const App later = insertApp("org.example.Later", storedPNG());
    EXPECT_FALSE(cache.icon(later.id)) << "not delivered yet";
    ASSERT_TRUE(delivered(cache, 3));
    EXPECT_TRUE(cache.icon(later.id));
}

TEST_F(AppIconCacheTest, FetchAppFindsTheRowById)
{
    const App app = insertApp(editorID, std::nullopt);
    db->read([&](Database& d) {
        EXPECT_EQ(fetchApp(d, app.id)->bundleIdentifier, editorID);
        EXPECT_FALSE(fetchApp(d, QUuid::createUuid()));
    });
}
