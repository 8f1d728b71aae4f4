#include "AppDelegate/URLSchemeActions.h"
#include "AppDelegate/URLSchemeHandler.h"
#include "Settings/InMemoryKeys.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

const QString lowerUUID = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
const QString upperUUID = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");

// Records the show operations and lets the selections write the shared values as they would.
class RecordingActions final : public URLSchemeActions {
public:
    void showMainWindow() override { calls.append(QStringLiteral("main")); }
    void showSettings() override { calls.append(QStringLiteral("settings")); }
    QStringList calls;
};

class URLSchemeHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
    }

    std::optional<QString> selectedHistory() const
    {
        return Shared<std::optional<QString>>(selectedHistoryIDKey).get();
    }
    std::optional<QString> selectedSnippet() const
    {
        return Shared<std::optional<QString>>(selectedSnippetIDKey).get();
    }
    SettingPane pane() const { return Shared<SettingPane>(selectedSettingPaneKey).get(); }

    RecordingActions actions;
    URLSchemeHandler handler{ actions };
};

TEST_F(URLSchemeHandlerTest, FollowsTheLinkTable)
{
    struct Case {
        QString url;
        QStringList calls;
        std::optional<QString> history;
        std::optional<QString> snippet;
    };
    const QStringList main{ QStringLiteral("main") };
    const Case cases[] = {
        { "quorvane://history/" + lowerUUID, main, lowerUUID, {} },
        { "quorvane://history/" + upperUUID, main, upperUUID, {} },
        { "quorvane://history/" + lowerUUID + "/", main, lowerUUID, {} },
        { "quorvane://history/a/b/" + lowerUUID, main, lowerUUID, {} },
        { "QUORVANE://history/" + lowerUUID, main, lowerUUID, {} },
        { "quorvane://hist%6Fry/" + lowerUUID, main, lowerUUID, {} },
        { "quorvane://snippet/" + upperUUID, main, {}, upperUUID },
        { "quorvane://History/" + lowerUUID, main, {}, {} },
        { "quorvane://history/", main, {}, {} },
        { "quorvane://history/not-a-uuid", main, {}, {} },
        { "quorvane://history/{" + lowerUUID + "}", main, {}, {} },
        { "quorvane://snippet", main, {}, {} },
        { "quorvane://", main, {}, {} },
        { "quorvane:", main, {}, {} },
        { "quorvane://somewhere/" + lowerUUID, main, {}, {} },
        { "quorvanex://history/" + lowerUUID, {}, {}, {} },
        { "xquorvane:", {}, {}, {} },
        { "xquorvane://history/" + lowerUUID, {}, {}, {} },
        { "https://history/" + lowerUUID, {}, {}, {} },
        { "not a link", {}, {}, {} },
        { "quorvane://history/" + lowerUUID + " and more", {}, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        SharedValueStore::shared().reset();
        actions.calls.clear();
        handler.handleURL(QStringList{ c.url });
        EXPECT_EQ(actions.calls, c.calls);
        EXPECT_EQ(selectedHistory(), c.history);
        EXPECT_EQ(selectedSnippet(), c.snippet);
        EXPECT_EQ(pane(), SettingPane::General);
    }
}

TEST_F(URLSchemeHandlerTest, SettingsLinksSelectKnownPanesOnlyAndOpenTheSettings)
{
    struct Case {
        QString url;
        SettingPane pane;
    };
    const Case cases[] = {
        { "quorvane://settings/behaviors", SettingPane::Behaviors },
        { "quorvane://settings/ignore-apps", SettingPane::IgnoreApps },
        { "quorvane://settings/colors", SettingPane::Shortcuts },
        { "quorvane://settings/Behaviors", SettingPane::Shortcuts },
        { "quorvane://settings", SettingPane::Shortcuts },
    };
    const QStringList mainThenSettings{ QStringLiteral("main"), QStringLiteral("settings") };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        Shared<SettingPane>(selectedSettingPaneKey).set(SettingPane::Shortcuts);
        actions.calls.clear();
        handler.handleURL(QStringList{ c.url });
        EXPECT_EQ(actions.calls, mainThenSettings);
        EXPECT_EQ(pane(), c.pane);
    }
}

TEST_F(URLSchemeHandlerTest, TheSelectedPaneSurvivesARestart)
{
    handler.handleURL(QStringList{ QStringLiteral("quorvane://settings/about") });
    SharedValueStore::shared().reset();
    EXPECT_EQ(pane(), SettingPane::About);
}

TEST_F(URLSchemeHandlerTest, OnlyTheFirstLinkOfADeliveryActs)
{
    handler.handleURL(QStringList{ "quorvane://history/" + lowerUUID, "quorvane://snippet/" + upperUUID });
    EXPECT_EQ(actions.calls, QStringList{ QStringLiteral("main") });
    EXPECT_EQ(selectedHistory(), lowerUUID);
    EXPECT_EQ(selectedSnippet(), std::nullopt);

    actions.calls.clear();
    handler.handleURL(QStringList{ QStringLiteral("xquorvane:"), "quorvane://snippet/" + upperUUID });
    EXPECT_TRUE(actions.calls.isEmpty());
    EXPECT_EQ(selectedSnippet(), std::nullopt);

    handler.handleURL(QStringList{});
    EXPECT_TRUE(actions.calls.isEmpty());
}

TEST_F(URLSchemeHandlerTest, AcceptsParsedURLs)
{
    handler.handleURL(QList<QUrl>{ QUrl("quorvane://snippet/" + lowerUUID), QUrl(QStringLiteral("quorvane://x")) });
    EXPECT_EQ(actions.calls, QStringList{ QStringLiteral("main") });
    EXPECT_EQ(selectedSnippet(), lowerUUID);
}

} // namespace
