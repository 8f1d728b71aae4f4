#include "AppDelegate/ApplicationMenu.h"
#include "Platform/Desktop/FakeDesktop.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/SharedValueStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>

namespace {

using Link = ApplicationMenu::MakerLink;

class ApplicationMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
    }
    void TearDown() override { SharedValueStore::shared().reset(); }

    FakeDesktop desktop;
    QStringList calls;
};

} // namespace

TEST_F(ApplicationMenuTest, AMakerLinkShowsOnlyWhileItsSettingHoldsAnAddressAndOpensIt)
{
    ApplicationMenu menu(
        desktop, [this] { calls.append(QStringLiteral("updates")); },
        [this] { calls.append(QStringLiteral("settings")); });
    for (const Link link : ApplicationMenu::makerLinks) {
        EXPECT_FALSE(menu.makerLinkItem(link)->isVisible()) << menu.makerLinkItem(link)->objectName().toStdString();
    }

    struct Case {
        Link link;
        const SharedKey<QString>& key;
        const char* actionName;
        const char* address;
        const char* opens; // nullptr: hidden
    };
    const Case cases[] = {
        { Link::Website, makerWebsiteURLKey, "goToWebsite", "https://quorvane.example/", "https://quorvane.example/" },
        { Link::PrivacyPolicy, makerPrivacyPolicyURLKey, "goToPrivacyPolicy", " https://quorvane.example/privacy ",
            "https://quorvane.example/privacy" },
        { Link::TermsOfService, makerTermsOfServiceURLKey, "goToTermsOfService", "file:///etc/passwd", nullptr },
        { Link::EmailUs, makerContactEmailKey, "emailUs", "hello@quorvane.example", "mailto:hello@quorvane.example" },
        { Link::EmailUs, makerContactEmailKey, "emailUs", "mailto:hi@quorvane.example", "mailto:hi@quorvane.example" },
        { Link::EmailUs, makerContactEmailKey, "emailUs", "not an address", nullptr },
        { Link::MoreApps, makerMoreAppsURLKey, "goToMoreApps", "quorvane.example/apps", nullptr },
        { Link::Mastodon, makerMastodonURLKey, "goToMastondon", "https://social.example/@quorvane",
            "https://social.example/@quorvane" },
        { Link::X, makerXURLKey, "goToX", "http://x.example/quorvane", "http://x.example/quorvane" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        QAction* item = menu.makerLinkItem(c.link);
        EXPECT_EQ(item->objectName(), QLatin1String(c.actionName));
        SharedValueStore::shared().set(c.key, QString::fromUtf8(c.address));
        EXPECT_EQ(item->isVisible(), c.opens != nullptr);
        const qsizetype opened = desktop.openedURLs().size();
        item->trigger();
        if (c.opens) {
            ASSERT_EQ(desktop.openedURLs().size(), opened + 1);
            EXPECT_EQ(desktop.openedURLs().last(), QUrl(QString::fromUtf8(c.opens)));
        } else {
            EXPECT_EQ(desktop.openedURLs().size(), opened);
        }
        SharedValueStore::shared().set(c.key, QString());
        EXPECT_FALSE(item->isVisible());
    }
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(ApplicationMenuTest, TheUpdateAndSettingsItemsCallTheApplication)
{
    ApplicationMenu menu(
        desktop, [this] { calls.append(QStringLiteral("updates")); },
        [this] { calls.append(QStringLiteral("settings")); });
    EXPECT_EQ(menu.checkForUpdateMenuItem()->text(), QStringLiteral("Check for Updates…"));
    menu.checkForUpdateMenuItem()->trigger();
    menu.settingsItem()->trigger();
    EXPECT_EQ(calls, (QStringList{ "updates", "settings" }));
}
