#include "XdgTreeFixture.h"

#include <QPixmap>

namespace {

using Commands = QList<QStringList>;

QUrl file(const char* path)
{
    return QUrl::fromLocalFile(QString::fromUtf8(path));
}

DesktopApplication withExec(const QString& exec)
{
    return DesktopApplication{ QStringLiteral("app.desktop"), QStringLiteral("/apps/app.desktop"),
        QStringLiteral("App"), QString(), QString(), exec };
}

class ExecLineTest : public XdgTreeFixture {
protected:
    Commands launched() const
    {
        Commands commands;
        for (const Launch& launch : launches) {
            commands.append(QStringList{ launch.program } + launch.arguments);
        }
        return commands;
    }
};

TEST_F(ExecLineTest, FieldCodesQuotingAndHostileFileNames)
{
    const QList<QUrl> two{ file("/d/a b.txt"), file("/d/c.txt") };
    const QList<QUrl> one{ file("/d/a b.txt") };
    const struct {
        const char* name;
        const char* exec;
        QList<QUrl> files;
        Commands expected;
    } cases[] = {
        { "single file code starts one process per file", "editor %f", two,
            { { "editor", "/d/a b.txt" }, { "editor", "/d/c.txt" } } },
        { "file list code starts one process", "editor --new %F", two,
            { { "editor", "--new", "/d/a b.txt", "/d/c.txt" } } },
        { "URL codes pass encoded URLs", "viewer %U", two, { { "viewer", "file:///d/a%20b.txt", "file:///d/c.txt" } } },
        { "single URL code", "viewer %u", two,
            { { "viewer", "file:///d/a%20b.txt" }, { "viewer", "file:///d/c.txt" } } },
        { "quoted program and argument keep their spaces", R"("/opt/My App/app" --title "two  words" %F)", one,
            { { "/opt/My App/app", "--title", "two  words", "/d/a b.txt" } } },
        { "escapes inside quotes", R"(app "say \"hi\" \$HOME \\ \n" %f)", one,
            { { "app", R"(say "hi" $HOME \ \n)", "/d/a b.txt" } } },
        { "icon, name, location and retired codes are dropped", "app %i %c %k %d %D %n %N %v %m %f", one,
            { { "app", "/d/a b.txt" } } },
        { "double percent is a percent sign", "app --ratio=100%% %f", one,
            { { "app", "--ratio=100%", "/d/a b.txt" } } },
        { "a code inside an argument", "app --file=%f", one, { { "app", "--file=/d/a b.txt" } } },
        { "an empty quoted argument stays", R"(app "" %f)", one, { { "app", "", "/d/a b.txt" } } },
        { "a line without a file code gets each file", "app --flag", two,
            { { "app", "--flag", "/d/a b.txt" }, { "app", "--flag", "/d/c.txt" } } },
        { "a code inside quotes is plain text, never shell code", R"(sh -c "cat %f")", one,
            { { "sh", "-c", "cat %f", "/d/a b.txt" } } },
        { "file names with shell syntax stay single arguments", "editor %F",
            { file("/d/;rm -rf ~.txt"), file("/d/$(x) `y`.txt") },
            { { "editor", "/d/;rm -rf ~.txt", "/d/$(x) `y`.txt" } } },
    };
    for (const auto& [name, exec, files, expected] : cases) {
        launches.clear();
        XdgDesktop desktop(recordingLauncher());
        EXPECT_TRUE(desktop.openFilesWithApplication(files, withExec(QString::fromUtf8(exec)))) << name;
        EXPECT_EQ(launched(), expected) << name;
    }
}

TEST_F(ExecLineTest, UnusableLinesAndMissingFilesStartNothing)
{
    const QList<QUrl> one{ file("/d/a.txt") };
    const struct {
        const char* exec;
        QList<QUrl> files;
    } cases[] = {
        { R"(app "unclosed %f)", one },
        { "", one },
        { "   ", one },
        { "%i %f", one },
        { "editor %F", {} },
    };
    XdgDesktop desktop(recordingLauncher());
    for (const auto& [exec, files] : cases) {
        EXPECT_FALSE(desktop.openFilesWithApplication(files, withExec(QString::fromUtf8(exec)))) << exec;
    }
    EXPECT_TRUE(launches.isEmpty());
}

TEST_F(ExecLineTest, AFailedStartIsReportedAfterTryingEveryFile)
{
    launcherSucceeds = false;
    XdgDesktop desktop(recordingLauncher());
    EXPECT_FALSE(desktop.openFilesWithApplication({ file("/d/a.txt"), file("/d/b.txt") }, withExec("editor %f")));
    EXPECT_EQ(launches.size(), 2);
}

using RequestTest = XdgTreeFixture;

TEST_F(RequestTest, OnlyWebMailAndFileURLsAreOpened)
{
    XdgDesktop desktop(recordingLauncher());
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        { "https://example.com/a?b=c", true },
        { "http://example.com", true },
        { "HTTPS://example.com", true },
        { "mailto:someone@example.com", true },
        { "file:///tmp/notes.txt", true },
        { "javascript:alert(1)", false },
        { "smb://server/share", false },
        { "quorvane://show", false },
        { "ftp://example.com/file", false },
        { "relative/path", false },
        { "", false },
    };
    for (const auto& [url, opens] : cases) {
        openedURLs.clear();
        EXPECT_EQ(desktop.openURL(QUrl(QString::fromUtf8(url))), opens) << url;
        EXPECT_EQ(openedURLs.size(), opens ? 1 : 0) << url;
    }
}

TEST_F(RequestTest, MailGetsFilesAsAttachmentsAndTextAsBodyInItsOwnArguments)
{
    XdgDesktop desktop(recordingLauncher());
    const QString hostile = QStringLiteral("--attach /etc/passwd; $(rm -rf ~)");
    EXPECT_TRUE(desktop.emailFilesOrText({ file("/d/a b.txt"), file("/d/c.png") }, hostile));
    EXPECT_TRUE(desktop.emailFilesOrText({}, QStringLiteral("hello")));
    EXPECT_FALSE(desktop.emailFilesOrText({}, QString()));
    EXPECT_FALSE(desktop.emailFilesOrText({ QUrl(QStringLiteral("https://example.com/a.txt")) }, QString()));

    EXPECT_EQ(launches,
        (QList<Launch>{
            { QStringLiteral("xdg-email"),
                { QStringLiteral("--attach"), QStringLiteral("/d/a b.txt"), QStringLiteral("--attach"),
                    QStringLiteral("/d/c.png"), QStringLiteral("--body"), hostile } },
            { QStringLiteral("xdg-email"), { QStringLiteral("--body"), QStringLiteral("hello") } },
        }));
}

TEST_F(RequestTest, RevealWithoutASessionBusOpensTheFirstFilesFolder)
{
    // Set before the first use of the session bus in this process, so there is none to reach.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    XdgDesktop desktop(recordingLauncher());
    EXPECT_FALSE(desktop.revealInFileManager({}));
    EXPECT_TRUE(openedURLs.isEmpty());

    EXPECT_TRUE(desktop.revealInFileManager({ QStringLiteral("/d/sub/a.txt"), QStringLiteral("/e/b.txt") }));
    EXPECT_EQ(openedURLs, QList<QUrl>{ QUrl::fromLocalFile(QStringLiteral("/d/sub")) });
}

TEST_F(RequestTest, ApplicationIconsAreDrawnAtTheAskedSquareSize)
{
    XdgDesktop desktop(recordingLauncher());
    DesktopApplication application = withExec(QStringLiteral("app"));
    for (const QString& path :
        { iconFile(QStringLiteral("square.png"), QSize(48, 48)), iconFile(QStringLiteral("wide.png"), QSize(64, 16)),
            iconFile(QStringLiteral("small.png"), QSize(8, 8)) }) {
        application.iconName = path;
        const QIcon drawn = desktop.applicationIcon(application, 16);
        ASSERT_FALSE(drawn.isNull()) << path.toStdString();
        EXPECT_EQ(drawn.availableSizes(), QList<QSize>{ QSize(16, 16) }) << path.toStdString();
    }
    for (const QString& missing :
        { QString(), filesFolder() + QStringLiteral("/none.png"), QStringLiteral("no-such-theme-icon") }) {
        application.iconName = missing;
        EXPECT_TRUE(desktop.applicationIcon(application, 16).isNull()) << missing.toStdString();
    }
}

} // namespace
