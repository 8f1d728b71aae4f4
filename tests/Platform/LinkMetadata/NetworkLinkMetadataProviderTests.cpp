#include "Platform/LinkMetadata/NetworkLinkMetadataProvider.h"

#include "LocalHttpServer.h"
#include "QtPrinters.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QMutex>
#include <QRandomGenerator>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

QByteArray png(int width, int height, bool noisy = false)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    if (noisy) {
        // Noise does not compress, so a modest image makes a large file.
        QRandomGenerator random(7);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                image.setPixel(x, y, random.generate());
            }
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const QByteArray svg512 = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\">"
                          "<circle cx=\"256\" cy=\"256\" r=\"200\" fill=\"red\"/></svg>";

QByteArray pageWithIcons(const QList<std::pair<QByteArray, QByteArray>>& relAndHref)
{
    QByteArray html = "<!doctype html><html><head><title>Icons</title>";
    for (const auto& [rel, href] : relAndHref) {
        html += "<link rel=\"" + rel + "\" href=\"" + href + "\">";
    }
    return html + "</head><body>Body</body></html>";
}

// Collects log lines of the network category so tests can see what would be written to the log.
class NetworkLogCapture {
public:
    NetworkLogCapture() { s_previous = qInstallMessageHandler(&NetworkLogCapture::handle); }
    ~NetworkLogCapture() { qInstallMessageHandler(s_previous); }
    QStringList lines() const
    {
        QMutexLocker lock(&s_mutex);
        return s_lines;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        {
            QMutexLocker lock(&s_mutex);
            s_lines.append(message);
        }
        s_previous(type, context, message);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QMutex s_mutex;
    static inline QStringList s_lines;
};

class NetworkLinkMetadataProviderTest : public ::testing::Test {
protected:
    static NetworkLinkMetadataProvider::Limits testLimits()
    {
        NetworkLinkMetadataProvider::Limits limits;
        limits.pageTimeout = 3s;
        limits.iconTimeout = 3s;
        limits.maxPageBytes = 256 * 1024;
        limits.maxIconBytes = 64 * 1024;
        return limits;
    }

    // Fetches and waits for the one answer; fails the test when `done` runs twice or never.
    LinkMetadataResult fetch(const QUrl& url)
    {
        int calls = 0;
        LinkMetadataResult result;
        provider->fetch(url, [&](const LinkMetadataResult& answer) {
            ++calls;
            result = answer;
        });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return calls > 0; }, 10s)) << url.toString().toStdString();
        TestSupport::spin(50ms);
        EXPECT_EQ(calls, 1);
        return result;
    }

    LocalHttpServer server;
    std::unique_ptr<NetworkLinkMetadataProvider> provider
        = std::make_unique<NetworkLinkMetadataProvider>(testLimits(), nullptr);
};

TEST_F(NetworkLinkMetadataProviderTest, GivesTitleAndLargestIconWithItsAbsoluteAddress)
{
    const QByteArray touch = png(180, 180);
    server.serveHtml("/", pageWithIcons({ { "icon", "/small.png" }, { "apple-touch-icon", "touch.png" } }));
    server.serveBytes("/small.png", "image/png", png(16, 16));
    server.serveBytes("/touch.png", "image/png", touch);
    server.serveBytes("/favicon.ico", "image/png", png(64, 64));

    const LinkMetadataResult result = fetch(server.url(QStringLiteral("/")));

    EXPECT_EQ(result.error, std::nullopt);
    EXPECT_EQ(result.title, QStringLiteral("Icons"));
    EXPECT_EQ(result.iconURL, server.url(QStringLiteral("/touch.png")));
    EXPECT_EQ(result.iconData, touch);
    EXPECT_FALSE(server.requestedTargets().contains("/favicon.ico"));
    for (const LocalHttpServer::Request& request : server.requests()) {
        EXPECT_TRUE(request.headers.value("user-agent").startsWith("Quorvane/")) << request.target.toStdString();
    }
}

TEST_F(NetworkLinkMetadataProviderTest, PageWithoutIconLinksGivesTitleAndNoGuessedIcon)
{
    server.serveHtml("/", "<html><head><title>No icons here</title></head></html>");
    server.serveBytes("/favicon.ico", "image/png", png(32, 32));

    const LinkMetadataResult result = fetch(server.url(QStringLiteral("/")));

    EXPECT_EQ(result.error, std::nullopt);
    EXPECT_EQ(result.title, QStringLiteral("No icons here"));
    EXPECT_EQ(result.iconData, std::nullopt);
    EXPECT_EQ(result.iconURL, std::nullopt);
    EXPECT_EQ(server.requestedTargets(), QList<QByteArray>{ "/" });
}

struct IconChoice {
    const char* name;
    QList<std::pair<QByteArray, QByteArray>> links;
    std::optional<QString> chosen; // target of the expected icon
};

class IconChoiceTest : public NetworkLinkMetadataProviderTest, public ::testing::WithParamInterface<IconChoice> {
protected:
    void SetUp() override
    {
        server.serveBytes("/16.png", "image/png", png(16, 16));
        server.serveBytes("/180.png", "image/png", png(180, 180));
        server.serveBytes("/256.png", "image/png", png(256, 256));
        server.serveBytes("/huge.png", "image/png", png(300, 300, true));
        server.serveBytes("/vector.svg", "image/svg+xml", svg512);
        server.serveHtml("/page.png", "<html>this is not an image</html>");
        server.redirect("/moved.png", "/180.png");
    }
};

TEST_P(IconChoiceTest, PicksTheLargestIconThatDecodes)
{
    server.serveHtml("/", pageWithIcons(GetParam().links));
    const LinkMetadataResult result = fetch(server.url(QStringLiteral("/")));

    EXPECT_EQ(result.error, std::nullopt);
    if (GetParam().chosen) {
        EXPECT_EQ(result.iconURL, server.url(*GetParam().chosen));
        EXPECT_TRUE(result.iconData && !result.iconData->isEmpty());
    } else {
        EXPECT_EQ(result.iconURL, std::nullopt);
        EXPECT_EQ(result.iconData, std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(Icons, IconChoiceTest,
    ::testing::Values(IconChoice{ "LargerPlainIconBeatsSmallerAppleTouchIcon",
                          { { "apple-touch-icon", "/180.png" }, { "icon", "/256.png" }, { "icon", "/16.png" } },
                          QStringLiteral("/256.png") },
        IconChoice{ "BytesThatAreNoImageAreIgnored", { { "icon", "/page.png" }, { "icon", "/16.png" } },
            QStringLiteral("/16.png") },
        IconChoice{
            "MissingIconIsIgnored", { { "icon", "/gone.png" }, { "icon", "/16.png" } }, QStringLiteral("/16.png") },
        IconChoice{
            "OversizedIconIsDropped", { { "icon", "/huge.png" }, { "icon", "/16.png" } }, QStringLiteral("/16.png") },
        IconChoice{ "VectorIconCountsAtItsOwnSize", { { "icon", "/16.png" }, { "icon", "/vector.svg" } },
            QStringLiteral("/vector.svg") },
        IconChoice{ "RedirectedIconReportsWhereItCameFrom", { { "icon", "/moved.png" }, { "icon", "/16.png" } },
            QStringLiteral("/180.png") },
        IconChoice{ "NoIconWhenNoneDecodes", { { "icon", "/page.png" }, { "icon", "/gone.png" } }, std::nullopt }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(NetworkLinkMetadataProviderTest, DownloadsAtMostEightIcons)
{
    QList<std::pair<QByteArray, QByteArray>> links;
    for (int i = 0; i < 12; ++i) {
        const QByteArray target = "/icon" + QByteArray::number(i) + ".png";
        links.append({ "icon", target });
        server.serveBytes(target, "image/png", png(16 + i, 16 + i));
    }
    server.serveHtml("/", pageWithIcons(links));

    const LinkMetadataResult result = fetch(server.url(QStringLiteral("/")));

    EXPECT_EQ(server.requests().size(), 1 + 8);
    EXPECT_EQ(result.iconURL, server.url(QStringLiteral("/icon7.png")));
}

TEST_F(NetworkLinkMetadataProviderTest, IconsResolveAgainstTheAddressAfterRedirects)
{
    server.redirect("/old", "/site/page.html", 301);
    server.serveHtml("/site/page.html", pageWithIcons({ { "icon", "icon.png" } }));
    server.serveBytes("/site/icon.png", "image/png", png(32, 32));

    const LinkMetadataResult result = fetch(server.url(QStringLiteral("/old")));

    EXPECT_EQ(result.title, QStringLiteral("Icons"));
    EXPECT_EQ(result.iconURL, server.url(QStringLiteral("/site/icon.png")));
}

TEST_F(NetworkLinkMetadataProviderTest, FollowsFiveRedirectsButNotSix)
{
    for (int i = 1; i <= 6; ++i) {
        server.redirect("/hop" + QByteArray::number(i), "/hop" + QByteArray::number(i + 1), i % 2 ? 302 : 307);
    }
    server.serveHtml("/hop7", "<title>Arrived</title>");

    EXPECT_EQ(fetch(server.url(QStringLiteral("/hop2"))).title, QStringLiteral("Arrived"));
    const LinkMetadataResult tooMany = fetch(server.url(QStringLiteral("/hop1")));
    EXPECT_TRUE(tooMany.error.has_value());
    EXPECT_EQ(tooMany.title, std::nullopt);
}

struct FailingPage {
    const char* name;
    QByteArray target;
};

class FailingPageTest : public NetworkLinkMetadataProviderTest, public ::testing::WithParamInterface<FailingPage> {
protected:
    void SetUp() override
    {
        server.redirect("/to-ftp", "ftp://127.0.0.1:" + QByteArray::number(server.port()) + "/file");
        server.redirect("/to-file", "file:///etc/hosts");
        server.redirect("/to-javascript", "javascript:alert(1)");
        server.serve("/private",
            { .status = 401,
                .headers = { { "WWW-Authenticate", "Basic realm=\"test\"" } },
                .body = "<title>Locked</title>" });
        server.serveHtml("/icon.png", "unused");
    }
};

TEST_P(FailingPageTest, ReportsAnErrorAndNothingElse)
{
    const LinkMetadataResult result = fetch(server.url(QString::fromLatin1(GetParam().target)));
    EXPECT_TRUE(result.error.has_value());
    EXPECT_EQ(result.title, std::nullopt);
    EXPECT_EQ(result.iconData, std::nullopt);
    EXPECT_EQ(result.iconURL, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Pages, FailingPageTest,
    ::testing::Values(FailingPage{ "RedirectToFtp", "/to-ftp" }, FailingPage{ "RedirectToFile", "/to-file" },
        FailingPage{ "RedirectToScript", "/to-javascript" }, FailingPage{ "NotFound", "/missing" },
        FailingPage{ "CredentialsAsked", "/private" }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(NetworkLinkMetadataProviderTest, UnreachablePortGivesAnError)
{
    const RefusingPort refusing;
    const LinkMetadataResult result = fetch(refusing.url());
    EXPECT_TRUE(result.error.has_value());
}

TEST_F(NetworkLinkMetadataProviderTest, RefusesAddressesThatAreNotHttpWithoutConnecting)
{
    const QString port = QString::number(server.port());
    for (const QString& address :
        { QStringLiteral("ftp://127.0.0.1:%1/").arg(port), QStringLiteral("file:///etc/hosts"),
            QStringLiteral("gopher://127.0.0.1:%1/").arg(port), QStringLiteral("http:///no-host") }) {
        const LinkMetadataResult result = fetch(QUrl(address));
        EXPECT_TRUE(result.error.has_value()) << address.toStdString();
    }
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(NetworkLinkMetadataProviderTest, EndlessPageIsCutOffAndItsTitleStillRead)
{
    server.serve("/endless",
        { .status = 200,
            .headers = { { "Content-Type", "text/html" } },
            .body = "<html><head><title>Never ends</title>",
            .kind = LocalHttpServer::Response::Kind::Endless });

    const LinkMetadataResult result = fetch(server.url(QStringLiteral("/endless")));

    EXPECT_EQ(result.error, std::nullopt);
    EXPECT_EQ(result.title, QStringLiteral("Never ends"));
}

TEST_F(NetworkLinkMetadataProviderTest, SilentServerTimesOut)
{
    NetworkLinkMetadataProvider::Limits limits = testLimits();
    limits.pageTimeout = 300ms;
    provider = std::make_unique<NetworkLinkMetadataProvider>(limits, nullptr);
    server.serve(
        "/silent", { .status = 200, .headers = {}, .body = {}, .kind = LocalHttpServer::Response::Kind::Silent });

    const LinkMetadataResult result = fetch(server.url(QStringLiteral("/silent")));

    ASSERT_TRUE(result.error.has_value());
    EXPECT_TRUE(result.error->contains(QStringLiteral("timed out"))) << result.error->toStdString();
}

TEST_F(NetworkLinkMetadataProviderTest, SendsNoCookiesAndNoCredentials)
{
    server.serve("/",
        { .status = 200,
            .headers = { { "Content-Type", "text/html" }, { "Set-Cookie", "session=abc123; Path=/" } },
            .body = pageWithIcons({ { "icon", "/icon.png" } }) });
    server.serve("/icon.png",
        { .status = 200,
            .headers = { { "Content-Type", "image/png" }, { "Set-Cookie", "tracker=xyz; Path=/" } },
            .body = png(16, 16) });

    server.serve(
        "/private", { .status = 401, .headers = { { "WWW-Authenticate", "Basic realm=\"test\"" } }, .body = {} });

    fetch(server.url(QStringLiteral("/")));
    fetch(server.url(QStringLiteral("/")));
    QUrl withCredentials = server.url(QStringLiteral("/private"));
    withCredentials.setUserInfo(QStringLiteral("alice:secret"));
    EXPECT_TRUE(fetch(withCredentials).error.has_value());

    ASSERT_EQ(server.requestedTargets(), (QList<QByteArray>{ "/", "/icon.png", "/", "/icon.png", "/private" }));
    for (const LocalHttpServer::Request& request : server.requests()) {
        EXPECT_FALSE(request.headers.contains("cookie")) << request.target.toStdString();
        EXPECT_FALSE(request.headers.contains("authorization")) << request.target.toStdString();
    }
}

TEST_F(NetworkLinkMetadataProviderTest, ErrorsNameTheHostButNeverTheAddress)
{
    const NetworkLogCapture log;
    const LinkMetadataResult result = fetch(server.url(QStringLiteral("/reset?token=s3cr3t-value")));

    ASSERT_TRUE(result.error.has_value());
    EXPECT_TRUE(result.error->contains(QStringLiteral("127.0.0.1")));
    EXPECT_FALSE(result.error->contains(QStringLiteral("s3cr3t"))) << result.error->toStdString();
    ASSERT_FALSE(log.lines().isEmpty());
    for (const QString& line : log.lines()) {
        EXPECT_FALSE(line.contains(QStringLiteral("s3cr3t"))) << line.toStdString();
    }
}

TEST_F(NetworkLinkMetadataProviderTest, FetchFromAWorkerThreadAnswersOnTheMainThread)
{
    server.serveHtml("/", "<title>Threads</title>");
    bool answered = false;
    bool onMainThread = false;
    QtConcurrent::run([&] {
        provider->fetch(server.url(QStringLiteral("/")), [&](const LinkMetadataResult&) {
            onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            answered = true;
        });
    }).waitForFinished();

    ASSERT_TRUE(TestSupport::waitUntil([&] { return answered; }, 10s));
    EXPECT_TRUE(onMainThread);
}

TEST_F(NetworkLinkMetadataProviderTest, DestroyingTheProviderDropsFetchesUnderWay)
{
    server.serve(
        "/silent", { .status = 200, .headers = {}, .body = {}, .kind = LocalHttpServer::Response::Kind::Silent });
    bool answered = false;
    provider->fetch(server.url(QStringLiteral("/silent")), [&](const LinkMetadataResult&) { answered = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return server.requests().size() == 1; }));

    provider.reset();
    TestSupport::spin(100ms);
    EXPECT_FALSE(answered);
}

} // namespace
