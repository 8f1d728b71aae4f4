#include "AppDelegate/UpdateChecker.h"
#include "CannedNetwork.h"
#include "Core/AppPaths.h"
#include "Settings/SettingsKeys.h"
#include "SharedValues/Shared.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>

#include <optional>

namespace {

using Status = UpdateChecker::Result::Status;

// The texts of the notices on screen, which are closed; with their informative texts when asked.
QStringList shownNotices(bool withInformativeText = false)
{
    QStringList texts;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            texts.append(box->text());
            if (withInformativeText) {
                texts.append(box->informativeText());
            }
            box->close();
        }
    }
    return texts;
}

class UpdateCheckerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
    }

    UpdateChecker::Result checkWithFeed(const QString& feedURL)
    {
        Shared<QString>(updateFeedURLKey).set(feedURL);
        UpdateChecker checker(&network, QStringLiteral("1.2.0"));
        std::optional<UpdateChecker::Result> outcome;
        QObject::connect(
            &checker, &UpdateChecker::finished, [&](const UpdateChecker::Result& result) { outcome = result; });
        checker.check();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(UpdateChecker::Result{});
    }

    CannedNetwork network;
};

TEST(UpdateFeed, ComparesTheFeedsVersionWithThisBuild)
{
    struct Case {
        const char* feed;
        Status status;
        const char* page;
    };
    const Case cases[] = {
        { R"({"version":"1.3.0","url":"https://example.org/get"})", Status::UpdateAvailable,
            "https://example.org/get" },
        { R"({"version":"1.10","url":"https://example.org/get"})", Status::UpdateAvailable, "https://example.org/get" },
        { R"({"version":"2","url":"https://example.org/get"})", Status::UpdateAvailable, "https://example.org/get" },
        { R"({"version":"1.2.0","url":"https://example.org/get"})", Status::UpToDate, "" },
        { R"({"version":"1.2","url":"https://example.org/get"})", Status::UpToDate, "" },
        { R"({"version":"1.1.9"})", Status::UpToDate, "" },
        // A newer release whose page is not a secure web page is not offered.
        { R"({"version":"1.3.0","url":"http://example.org/get"})", Status::Failed, "" },
        { R"({"version":"1.3.0","url":"file:///usr/bin/sh"})", Status::Failed, "" },
        { R"({"version":"1.3.0"})", Status::Failed, "" },
        { R"({"version":"latest","url":"https://example.org/get"})", Status::Failed, "" },
        { R"({"version":13,"url":"https://example.org/get"})", Status::Failed, "" },
        { R"([1,2,3])", Status::Failed, "" },
        { "not json", Status::Failed, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feed);
        const auto result = UpdateChecker::evaluateFeed(QByteArray(c.feed), QStringLiteral("1.2.0"));
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.downloadPage, QUrl(QString::fromUtf8(c.page)));
        EXPECT_EQ(result.error.isEmpty(), c.status != Status::Failed);
    }
}

TEST_F(UpdateCheckerTest, IsOffWithoutAFeedAndRefusesFeedsThatAreNotHttps)
{
    EXPECT_EQ(checkWithFeed(QString()).status, Status::NoFeed);
    EXPECT_EQ(checkWithFeed(QStringLiteral("http://example.org/feed.json")).status, Status::Failed);
    EXPECT_EQ(checkWithFeed(QStringLiteral("file:///etc/passwd")).status, Status::Failed);
    EXPECT_EQ(checkWithFeed(QStringLiteral("example.org/feed.json")).status, Status::Failed);
    EXPECT_TRUE(network.requested.isEmpty());
}

TEST_F(UpdateCheckerTest, FetchesTheFeedAndReportsANewerRelease)
{
    network.body = R"({"version":"1.4.0","url":"https://example.org/quorvane"})";
    const auto result = checkWithFeed(QStringLiteral("https://example.org/feed.json"));
    EXPECT_EQ(network.requested, QList<QUrl>{ QUrl(QStringLiteral("https://example.org/feed.json")) });
    EXPECT_EQ(result.status, Status::UpdateAvailable);
    EXPECT_EQ(result.latestVersion, QStringLiteral("1.4.0"));
    EXPECT_EQ(result.downloadPage, QUrl(QStringLiteral("https://example.org/quorvane")));
}

TEST_F(UpdateCheckerTest, ACheckNobodyAskedForSpeaksOnlyOfANewerRelease)
{
    struct Case {
        const char* feedURL;
        QByteArray body;
        QStringList notices;
    };
    const Case cases[] = {
        { "https://example.org/feed.json", R"({"version":"1.4.0","url":"https://example.org/get"})",
            { QStringLiteral("Quorvane 1.4.0 is available.") } },
        { "https://example.org/feed.json", R"({"version":"1.2.0","url":"https://example.org/get"})", {} },
        { "https://example.org/feed.json", "not a feed", {} },
        { "http://example.org/feed.json", R"({"version":"1.4.0","url":"https://example.org/get"})", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.constData());
        Shared<QString>(updateFeedURLKey).set(QString::fromLatin1(c.feedURL));
        network.body = c.body;
        UpdateChecker checker(&network, QStringLiteral("1.2.0"));
        checker.checkInBackground();
        ASSERT_TRUE(checker.isChecking());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !checker.isChecking(); }));
        TestSupport::spin(std::chrono::milliseconds(20));
        EXPECT_EQ(shownNotices(), c.notices);
    }
}

TEST_F(UpdateCheckerTest, AskingAgainWhileACheckRunsTellsItsOutcomeOnce)
{
    Shared<QString>(updateFeedURLKey).set(QStringLiteral("https://example.org/feed.json"));
    network.body = R"({"version":"1.2.0","url":"https://example.org/get"})";
    UpdateChecker checker(&network, QStringLiteral("1.2.0"));
    checker.checkInBackground(); // the launch's check is running when the user asks
    checker.checkForUpdates();
    checker.checkForUpdates();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !checker.isChecking(); }));
    TestSupport::spin(std::chrono::milliseconds(20));
    EXPECT_EQ(network.requested.size(), 1);
    EXPECT_EQ(shownNotices(), QStringList{ QStringLiteral("Quorvane is up to date.") });
}

// The switch only decides whether the launch checks; asked by the user, the notice names what is missing.
TEST_F(UpdateCheckerTest, AskingWithoutAFeedSaysThatNoFeedIsSetWhateverTheSwitch)
{
    for (const bool automatic : { true, false }) {
        SCOPED_TRACE(automatic);
        Shared<bool>(automaticallyCheckForUpdatesKey).set(automatic);
        UpdateChecker checker(&network, QStringLiteral("1.2.0"));
        checker.checkForUpdates();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !checker.isChecking(); }));
        TestSupport::spin(std::chrono::milliseconds(20));
        const QStringList notice = shownNotices(true);
        ASSERT_EQ(notice.size(), 2);
        EXPECT_EQ(notice[0], QStringLiteral("No update feed is set."));
        EXPECT_TRUE(notice[1].contains(QStringLiteral("“updateFeedURL”"))) << notice[1].toStdString();
        EXPECT_TRUE(notice[1].contains(AppPaths::settingsFile())) << notice[1].toStdString();
        EXPECT_FALSE(checker.checksAtLaunch());
    }
    EXPECT_TRUE(network.requested.isEmpty());
}

TEST_F(UpdateCheckerTest, RefusesAnOversizedFeed)
{
    network.body = R"({"version":"1.4.0","url":"https://example.org/quorvane","padding":")"
        + QByteArray(UpdateChecker::maximumFeedBytes, 'x') + R"("})";
    EXPECT_EQ(checkWithFeed(QStringLiteral("https://example.org/feed.json")).status, Status::Failed);
}

} // namespace
