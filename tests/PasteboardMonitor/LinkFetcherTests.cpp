#include "PasteboardMonitor/LinkFetcher.h"

#include "Database/Database.h"
#include "FollowUpsTestSupport.h"
#include "LocalHttpServer.h"
#include "Platform/LinkMetadata/FakeLinkMetadataProvider.h"
#include "Platform/LinkMetadata/NetworkLinkMetadataProvider.h"
#include "QtPrinters.h"
#include "Store/Favicons/FaviconFiles.h"
#include "Store/StoreTestSupport.h"
#include "Store/UUIDText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace FollowUpsTest;
using namespace std::chrono_literals;

namespace {

// Passes fetches on to another provider and counts the answers it hands back. While holding, answers are
// kept until released, so a test can change the database between the request and the answer.
class ObservedProvider final : public LinkMetadataProvider {
public:
    explicit ObservedProvider(LinkMetadataProvider& inner)
        : m_inner(inner)
    {
    }

    void fetch(const QUrl& pageURL, Completion done) override
    {
        ++requested;
        m_inner.fetch(pageURL, [this, done = std::move(done)](const LinkMetadataResult& result) {
            if (holding) {
                m_held.append([this, done, result] { answer(done, result); });
            } else {
                answer(done, result);
            }
        });
    }

    void releaseHeld()
    {
        holding = false;
        for (const auto& release : std::exchange(m_held, {})) {
            release();
        }
    }

    int requested = 0;
    int answered = 0;
    int received() const { return answered + int(m_held.size()); }
    bool holding = false;

private:
    void answer(const Completion& done, const LinkMetadataResult& result)
    {
        done(result);
        ++answered;
    }

    LinkMetadataProvider& m_inner;
    QList<std::function<void()>> m_held;
};

// A LinkFetcher over an observed provider, run to the end of each preview.
struct PreviewRun {
    explicit PreviewRun(LinkMetadataProvider& provider)
        : observed(provider)
    {
    }

    // Waits for the history read, the page's answer when one was asked for, and the write that follows it.
    void preview(const QUuid& id, const std::shared_ptr<DatabaseWriter>& database)
    {
        const int requestedBefore = observed.requested;
        fetcher.fetchLinkPreview(id, database);
        flushWrites(*database);
        if (observed.requested > requestedBefore) {
            ASSERT_TRUE(TestSupport::waitUntil([&] { return observed.answered == observed.requested; }, 15s));
        }
        flushWrites(*database);
    }

    ObservedProvider observed;
    LinkFetcher fetcher{ observed, FaviconFiles::shared() };
};

std::optional<QByteArray> faviconFile(const QUuid& id)
{
    return FaviconFiles::shared().faviconData(UUIDText::uppercase(id));
}

const QUrl iconAddress(QStringLiteral("https://example.test/touch-icon.png"));
const QByteArray iconBytes = "\x89PNG icon bytes as served";

LinkMetadataResult answerWithIcon(const char* title)
{
    return { .error = std::nullopt, .title = QString::fromUtf8(title), .iconData = iconBytes, .iconURL = iconAddress };
}

class LinkFetcherTest : public ::testing::Test {
protected:
    History storedLink(const QString& title, std::optional<QString> urlName = std::nullopt)
    {
        History history = sampleHistory(ContentType::URL, title);
        history.textContent = QStringLiteral("recognised nothing");
        history.metadata.sourceURL = QStringLiteral("https://source.example.test/");
        history.metadata.urlName = std::move(urlName);
        storeHistory(*database, history);
        return history;
    }

    // Starts the preview of a new link whose page answers with a title and an icon, and holds the answer.
    History startHeldPreview(const char* pageTitle)
    {
        fake.setAnswer(answerWithIcon(pageTitle));
        const History stored = storedLink(QStringLiteral("https://example.test/"));
        run.observed.holding = true;
        run.fetcher.fetchLinkPreview(stored.id, database);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return run.observed.received() == 1; }));
        return stored;
    }

    void finishHeldPreview()
    {
        run.observed.releaseHeld();
        flushWrites(*database);
    }

    const std::shared_ptr<DatabaseWriter> database = makeTestDatabase();
    FakeLinkMetadataProvider fake;
    PreviewRun run{ fake };
};

TEST_F(LinkFetcherTest, StoresTitleAndIconAndChangesNothingElse)
{
    fake.setAnswer(answerWithIcon("Example article"));
    const History stored = storedLink(QStringLiteral("https://example.test/article?id=7"));

    run.preview(stored.id, database);

    EXPECT_EQ(fake.requestedURLs(), QList<QUrl>{ QUrl(QStringLiteral("https://example.test/article?id=7")) });
    const auto history = readHistory(*database, stored.id);
    ASSERT_TRUE(history);
    HistoryMetadata expected = stored.metadata;
    expected.urlName = QStringLiteral("Example article");
    expected.faviconUrl = iconAddress.toString();
    EXPECT_EQ(history->metadata, expected);
    EXPECT_EQ(history->title, stored.title);
    EXPECT_EQ(history->textContent, stored.textContent);
    EXPECT_EQ(history->copiedAt, stored.copiedAt);
    EXPECT_EQ(faviconFile(stored.id), iconBytes);
}

TEST_F(LinkFetcherTest, WhatIsStoredFollowsTheAnswer)
{
    struct Case {
        const char* name;
        LinkMetadataResult answer;
        std::optional<QString> urlNameBefore;
        std::optional<QString> urlNameAfter;
        bool iconStored;
    };
    const Case cases[] = {
        { "a name already present is kept", answerWithIcon("Page title"), QStringLiteral("Mine"),
            QStringLiteral("Mine"), true },
        { "no icon: the name alone",
            { .error = {}, .title = QStringLiteral("Plain page"), .iconData = {}, .iconURL = {} }, std::nullopt,
            QStringLiteral("Plain page"), false },
        { "an icon without bytes counts as none",
            { .error = {}, .title = QStringLiteral("Empty icon"), .iconData = QByteArray(), .iconURL = iconAddress },
            std::nullopt, QStringLiteral("Empty icon"), false },
        { "a page without a title", { .error = {}, .title = {}, .iconData = {}, .iconURL = {} }, std::nullopt,
            std::nullopt, false },
        { "a failed page stores nothing, not even its icon",
            { .error = QStringLiteral("example.test: Connection refused"),
                .title = QStringLiteral("Stale"),
                .iconData = iconBytes,
                .iconURL = iconAddress },
            std::nullopt, std::nullopt, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.setAnswer(c.answer);
        const History stored = storedLink(QStringLiteral("https://example.test/"), c.urlNameBefore);

        run.preview(stored.id, database);

        HistoryMetadata expected = stored.metadata;
        expected.urlName = c.urlNameAfter;
        if (c.iconStored) {
            expected.faviconUrl = iconAddress.toString();
        }
        EXPECT_EQ(readHistory(*database, stored.id)->metadata, expected);
        EXPECT_EQ(faviconFile(stored.id), c.iconStored ? std::optional(iconBytes) : std::nullopt);
    }
}

TEST_F(LinkFetcherTest, TextThatIsNoWebAddressMakesNoRequest)
{
    fake.setAnswer(answerWithIcon("Should not be asked"));
    for (const char* title : { "mailto:someone@example.test", "ftp://files.example.test/report.pdf",
             "file:///etc/hosts", "example.test/no-scheme", "just some copied words", "" }) {
        SCOPED_TRACE(title);
        const History stored = storedLink(QString::fromUtf8(title));

        run.preview(stored.id, database);

        EXPECT_EQ(readHistory(*database, stored.id)->metadata, stored.metadata);
    }
    run.preview(QUuid::createUuid(), database); // a history that is not there
    EXPECT_TRUE(fake.requestedURLs().isEmpty());
}

TEST_F(LinkFetcherTest, HistoryDeletedBeforeTheAnswerGetsNoFaviconFile)
{
    const History stored = startHeldPreview("Gone meanwhile");

    deleteHistory(*database, stored.id);
    finishHeldPreview();

    EXPECT_FALSE(readHistory(*database, stored.id).has_value());
    EXPECT_EQ(faviconFile(stored.id), std::nullopt);
}

TEST_F(LinkFetcherTest, ChangesMadeWhileThePageLoadsSurvive)
{
    const History stored = startHeldPreview("Loaded later");

    const QDateTime copiedAgain = stored.copiedAt.addSecs(60);
    database->write([&](Database& db) {
        db.execute(QStringLiteral("UPDATE histories SET copiedAt = ?, metadata = json_set(metadata, '$.uti', ?) "
                                  "WHERE id = ?"),
            { copiedAgain.toSecsSinceEpoch(), QStringLiteral("public.url"), UUIDText::lowercase(stored.id) });
    });
    finishHeldPreview();

    const auto history = readHistory(*database, stored.id);
    EXPECT_EQ(history->copiedAt, copiedAgain);
    EXPECT_EQ(history->metadata.uti, QStringLiteral("public.url"));
    EXPECT_EQ(history->metadata.urlName, QStringLiteral("Loaded later"));
}

// The same previews against a page served on 127.0.0.1 and loaded by the real provider.
class LinkFetcherOverHttpTest : public LinkFetcherTest {
protected:
    History storedPage(const QString& target) { return storedLink(server.url(target).toString()); }

    LocalHttpServer server;
    NetworkLinkMetadataProvider network{ { .pageTimeout = 3s, .iconTimeout = 3s, .maxPageBytes = 128 * 1024 },
        nullptr };
    PreviewRun networkRun{ network };
};

QByteArray pngOfSize(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return pngBytes(image);
}

TEST_F(LinkFetcherOverHttpTest, StoresPageTitleAndItsLargestIcon)
{
    const QByteArray touch = pngOfSize(180);
    server.serveHtml("/",
        "<html><head><title>Served here</title><link rel=\"icon\" href=\"/small.png\">"
        "<link rel=\"apple-touch-icon\" href=\"touch.png\"></head></html>");
    server.serveBytes("/small.png", "image/png", pngOfSize(16));
    server.serveBytes("/touch.png", "image/png", touch);
    const History stored = storedPage(QStringLiteral("/"));

    networkRun.preview(stored.id, database);

    const auto history = readHistory(*database, stored.id);
    EXPECT_EQ(history->metadata.urlName, QStringLiteral("Served here"));
    EXPECT_EQ(history->metadata.faviconUrl, server.url(QStringLiteral("/touch.png")).toString());
    EXPECT_EQ(faviconFile(stored.id), touch);
}

TEST_F(LinkFetcherOverHttpTest, PageWithoutIconGetsItsNameOnly)
{
    server.serveHtml("/", "<html><head><title>No icon</title></head></html>");
    const History stored = storedPage(QStringLiteral("/"));

    networkRun.preview(stored.id, database);

    const auto history = readHistory(*database, stored.id);
    EXPECT_EQ(history->metadata.urlName, QStringLiteral("No icon"));
    EXPECT_EQ(history->metadata.faviconUrl, std::nullopt);
    EXPECT_EQ(faviconFile(stored.id), std::nullopt);
}

TEST_F(LinkFetcherOverHttpTest, PagesThatCannotBeLoadedStoreNothing)
{
    const RefusingPort refusing;
    const QString unreachable = refusing.url().toString();
    server.redirect("/to-ftp", "ftp://127.0.0.1:" + QByteArray::number(server.port()) + "/file");
    server.redirect("/to-file", "file:///etc/hosts");
    for (const QString& address : { unreachable, server.url(QStringLiteral("/to-ftp")).toString(),
             server.url(QStringLiteral("/to-file")).toString(), server.url(QStringLiteral("/missing")).toString() }) {
        SCOPED_TRACE(address.toStdString());
        const History stored = storedLink(address);

        networkRun.preview(stored.id, database);

        EXPECT_EQ(readHistory(*database, stored.id)->metadata, stored.metadata);
        EXPECT_EQ(faviconFile(stored.id), std::nullopt);
    }
}

TEST_F(LinkFetcherOverHttpTest, EndlessPageIsCutOffAndItsTitleKept)
{
    server.serve("/endless",
        { .status = 200,
            .headers = { { "Content-Type", "text/html" } },
            .body = "<html><head><title>Never ends</title>",
            .kind = LocalHttpServer::Response::Kind::Endless });
    const History stored = storedPage(QStringLiteral("/endless"));

    networkRun.preview(stored.id, database);

    EXPECT_EQ(readHistory(*database, stored.id)->metadata.urlName, QStringLiteral("Never ends"));
}

} // namespace
