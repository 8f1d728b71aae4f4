#include "Core/AppPaths.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/SharedValueStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QSettings>

#include "QtPrinters.h"

namespace {

class SettingsKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
    }
    void TearDown() override { SharedValueStore::shared().reset(); }

    // Reads the default, writes another value and finds it in the settings file under `name` as `stored`.
    template <typename T>
    static void expectKept(
        const SharedKey<T>& key, const char* name, const T& defaultValue, const T& other, const QString& stored)
    {
        SCOPED_TRACE(name);
        SharedValueStore& store = SharedValueStore::shared();
        EXPECT_EQ(store.get(key), defaultValue);
        store.set(key, other);
        const QSettings file(AppPaths::settingsFile(), QSettings::IniFormat);
        EXPECT_EQ(file.value(QLatin1String(name)).toString(), stored);
    }
};

} // namespace

// Users' settings files hold these names: a renamed key or a changed stored form would silently drop
// the user's choice.
TEST_F(SettingsKeysTest, EverySettingKeepsItsStoredNameFormAndDefault)
{
    expectKept(showDockIconKey, "showDockIcon", true, false, QStringLiteral("false"));
    expectKept(showMenuBarIconKey, "showMenuBarIcon", true, false, QStringLiteral("false"));
    expectKept(isFirstLaunchKey, "isFirstLaunch", true, false, QStringLiteral("false"));
    expectKept(historyLimitKey, "historyLimit", 2000, 500, QStringLiteral("500"));
    expectKept(previewLinksKey, "previewLinks", false, true, QStringLiteral("true"));
    expectKept(previewLinksConfirmedKey, "previewLinksConfirmed", false, true, QStringLiteral("true"));
    expectKept(extractTextFromImagesKey, "extractTextFromImages", false, true, QStringLiteral("true"));
    expectKept(selectedListKey, "selectedList", QStringLiteral("History"), QStringLiteral("Unsorted"),
        QStringLiteral("Unsorted"));
    expectKept(historiesSortOrderKey, "historiesSortOrder", HistorySortOrder::DateCopied, HistorySortOrder::DateCreated,
        QStringLiteral("dateCreated"));
    expectKept(recentHistoriesSortOrderKey, "recentHistoriesSortOrder", HistorySortOrder::DateCopied,
        HistorySortOrder::DateCreated, QStringLiteral("dateCreated"));
    expectKept(
        recentHistoriesHotCornerEnabledKey, "recentHistoriesHotCornerEnabled", false, true, QStringLiteral("true"));
    expectKept(selectedSettingPaneKey, "selectedSettingPane", SettingPane::General, SettingPane::IgnoreApps,
        QStringLiteral("ignore-apps"));
    expectKept(updateFeedURLKey, "updateFeedURL", QString(), QStringLiteral("https://example.org/feed.json"),
        QStringLiteral("https://example.org/feed.json"));
    expectKept(automaticallyCheckForUpdatesKey, "automaticallyCheckForUpdates", false, true, QStringLiteral("true"));
    expectKept(pasteListPositionKey, "pasteListPosition", PasteListPosition::LastPosition,
        PasteListPosition::MouseCursor, QStringLiteral("1"));
    expectKept(recentHistoriesHotCornerPositionKey, "recentHistoriesHotCornerPosition",
        RecentHistoriesHotCornerPosition::Right, RecentHistoriesHotCornerPosition::Left, QStringLiteral("0"));
    const QString page = QStringLiteral("https://example.org/page");
    expectKept(makerWebsiteURLKey, "makerWebsiteURL", QString(), page, page);
    expectKept(makerPrivacyPolicyURLKey, "makerPrivacyPolicyURL", QString(), page, page);
    expectKept(makerTermsOfServiceURLKey, "makerTermsOfServiceURL", QString(), page, page);
    expectKept(
        makerContactEmailKey, "makerContactEmail", QString(), QStringLiteral("a@b.org"), QStringLiteral("a@b.org"));
    expectKept(makerMoreAppsURLKey, "makerMoreAppsURL", QString(), page, page);
    expectKept(makerMastodonURLKey, "makerMastodonURL", QString(), page, page);
    expectKept(makerXURLKey, "makerXURL", QString(), page, page);
    expectKept(pasteStackSortOptionKey, "pasteStackSortOption", PasteStackSortOption::OldestFirst,
        PasteStackSortOption::NewestFirst, QStringLiteral("1"));
    expectKept(recentHistoriesLimitKey, "recentHistoriesLimit", RecentHistoriesLimit::Six, RecentHistoriesLimit::Twelve,
        QStringLiteral("12"));
}

TEST_F(SettingsKeysTest, AStoredSortOrderThatNamesNoOrderReadsAsTheDefault)
{
    QSettings(AppPaths::settingsFile(), QSettings::IniFormat).setValue("historiesSortOrder", "dateModified");
    EXPECT_EQ(SharedValueStore::shared().get(historiesSortOrderKey), HistorySortOrder::DateCopied);
}

TEST_F(SettingsKeysTest, AStoredPositionOutsideItsCasesReadsAsTheDefault)
{
    QSettings file(AppPaths::settingsFile(), QSettings::IniFormat);
    file.setValue("pasteListPosition", 2);
    file.setValue("recentHistoriesHotCornerPosition", -1);
    file.setValue("pasteStackSortOption", 2);
    file.setValue("recentHistoriesLimit", 13);
    file.sync();
    EXPECT_EQ(SharedValueStore::shared().get(pasteListPositionKey), PasteListPosition::LastPosition);
    EXPECT_EQ(
        SharedValueStore::shared().get(recentHistoriesHotCornerPositionKey), RecentHistoriesHotCornerPosition::Right);
    EXPECT_EQ(SharedValueStore::shared().get(pasteStackSortOptionKey), PasteStackSortOption::OldestFirst);
    EXPECT_EQ(SharedValueStore::shared().get(recentHistoriesLimitKey), RecentHistoriesLimit::Six);
}
