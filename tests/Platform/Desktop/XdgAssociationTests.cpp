#include "XdgTreeFixture.h"

#include <QLocale>

#include <sys/stat.h>

namespace {

using AssociationTest = XdgTreeFixture;

TEST_F(AssociationTest, DefaultComesFirstAndRemovedAssociationsAreHonoured)
{
    writeUserEntry(
        QStringLiteral("editor.desktop"), application(QStringLiteral("Editor"), QStringLiteral("text/plain;")));
    writeUserEntry(
        QStringLiteral("writer.desktop"), application(QStringLiteral("Writer"), QStringLiteral("text/plain;")));
    writeUserEntry(
        QStringLiteral("viewer.desktop"), application(QStringLiteral("Viewer"), QStringLiteral("text/plain;")));
    // The first default is removed, the second is not installed: the third one is the default.
    writeUserMimeApps("[Default Applications]\ntext/plain=writer.desktop;gone.desktop;viewer.desktop;\n"
                      "[Removed Associations]\ntext/plain=writer.desktop;\n");

    XdgDesktop desktop(recordingLauncher());
    EXPECT_EQ(ids(desktop.applicationsForFile(textFile())),
        (QStringList{ QStringLiteral("viewer.desktop"), QStringLiteral("editor.desktop") }));
}

TEST_F(AssociationTest, SystemDefaultsYieldToTheUsersAndRemovalsOnlyReachDownwards)
{
    write(systemApplications() + QStringLiteral("/editor.desktop"),
        application(QStringLiteral("Editor"), QStringLiteral("text/plain;")));
    write(systemApplications() + QStringLiteral("/viewer.desktop"),
        application(QStringLiteral("Viewer"), QStringLiteral("text/plain;")));
    write(systemConfig() + QStringLiteral("/mimeapps.list"),
        "[Default Applications]\ntext/plain=editor.desktop\n[Removed Associations]\ntext/plain=viewer.desktop\n");
    writeUserMimeApps("[Added Associations]\ntext/plain=viewer.desktop;\n");

    XdgDesktop desktop(recordingLauncher());
    // The user's addition comes before the system's removal, so the viewer stays; the system default leads.
    EXPECT_EQ(ids(desktop.applicationsForFile(textFile())),
        (QStringList{ QStringLiteral("editor.desktop"), QStringLiteral("viewer.desktop") }));

    writeUserMimeApps("[Default Applications]\ntext/plain=viewer.desktop\n");
    EXPECT_EQ(ids(desktop.applicationsForFile(textFile())),
        (QStringList{ QStringLiteral("viewer.desktop"), QStringLiteral("editor.desktop") }));
}

TEST_F(AssociationTest, SpecificTypesComeBeforeTheirParentsAndAddedAssociationsJoin)
{
    writeUserEntry(
        QStringLiteral("editor.desktop"), application(QStringLiteral("Editor"), QStringLiteral("text/plain;")));
    writeUserEntry(
        QStringLiteral("browser.desktop"), application(QStringLiteral("Browser"), QStringLiteral("text/html;")));
    writeUserEntry(QStringLiteral("tool.desktop"), application(QStringLiteral("Tool"), QString()));
    writeUserMimeApps("[Added Associations]\ntext/html=tool.desktop;browser.desktop;\n");

    XdgDesktop desktop(recordingLauncher());
    EXPECT_EQ(ids(desktop.applicationsForFile(htmlFile())),
        (QStringList{
            QStringLiteral("tool.desktop"), QStringLiteral("browser.desktop"), QStringLiteral("editor.desktop") }));
}

TEST_F(AssociationTest, EntriesThatCannotBeShownOrStartedAreLeftOut)
{
    const QString types = QStringLiteral("text/plain;");
    const std::pair<const char*, QByteArray> entries[] = {
        { "usable.desktop", application(QStringLiteral("Usable"), types) },
        { "hidden.desktop", application(QStringLiteral("Hidden"), types, QStringLiteral("Hidden=true\n")) },
        { "terminal.desktop", application(QStringLiteral("Terminal"), types, QStringLiteral("Terminal=true\n")) },
        { "tryexec.desktop",
            application(QStringLiteral("TryExec"), types, QStringLiteral("TryExec=/nonexistent/program\n")) },
        { "nodisplay.desktop", application(QStringLiteral("NoDisplay"), types, QStringLiteral("NoDisplay=true\n")) },
        { "link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.com\nMimeType=text/plain;\n" },
        { "noexec.desktop", "[Desktop Entry]\nType=Application\nName=No Exec\nMimeType=text/plain;\n" },
        { "broken.desktop", "not a desktop entry at all\n\xff\xfe" },
    };
    for (const auto& [file, contents] : entries) {
        writeUserEntry(QLatin1String(file), contents);
    }

    XdgDesktop desktop(recordingLauncher());
    EXPECT_EQ(ids(desktop.applicationsForFile(textFile())), QStringList{ QStringLiteral("usable.desktop") });

    // An entry kept out of menus still opens what the user made it the default for.
    writeUserMimeApps("[Default Applications]\ntext/plain=nodisplay.desktop;\n");
    EXPECT_EQ(ids(desktop.applicationsForFile(textFile())),
        (QStringList{ QStringLiteral("nodisplay.desktop"), QStringLiteral("usable.desktop") }));
}

TEST_F(AssociationTest, AUserEntryStandsInForTheSystemEntryOfTheSameId)
{
    write(systemApplications() + QStringLiteral("/editor.desktop"),
        application(QStringLiteral("System Editor"), QStringLiteral("text/plain;")));
    write(systemApplications() + QStringLiteral("/viewer.desktop"),
        application(QStringLiteral("Viewer"), QStringLiteral("text/plain;image/png;")));
    writeUserEntry(
        QStringLiteral("editor.desktop"), application(QStringLiteral("My Editor"), QStringLiteral("image/png;")));
    writeUserEntry(QStringLiteral("viewer.desktop"),
        application(QStringLiteral("Viewer"), QStringLiteral("image/png;"), QStringLiteral("Hidden=true\n")));

    XdgDesktop desktop(recordingLauncher());
    EXPECT_TRUE(desktop.applicationsForFile(textFile()).isEmpty());
    const QList<DesktopApplication> forPicture = desktop.applicationsForFile(pngFile());
    ASSERT_EQ(ids(forPicture), QStringList{ QStringLiteral("editor.desktop") });
    EXPECT_EQ(forPicture.first().name, QStringLiteral("My Editor"));
}

TEST_F(AssociationTest, EntryFieldsAreReadWithEscapesLocaleAndFolderPrefix)
{
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    writeUserEntry(QStringLiteral("vendor/tool.desktop"),
        "# comment\n[Desktop Entry]\nType = Application\nName=Tool\nName[de]=Werkzeug\nName[fr]=Outil\n"
        "X-AppVersion=2.1\nIcon=tool-icon\nExec=tool --title=a\\sb %F\nMimeType=text/plain;\n"
        "[Desktop Action New]\nName=Ignored\nExec=other\n");

    XdgDesktop desktop(recordingLauncher());
    const QList<DesktopApplication> found = desktop.applicationsForFile(textFile());
    QLocale::setDefault(QLocale::c());
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first(),
        (DesktopApplication{ QStringLiteral("vendor-tool.desktop"),
            userApplications() + QStringLiteral("/vendor/tool.desktop"), QStringLiteral("Werkzeug"),
            QStringLiteral("2.1"), QStringLiteral("tool-icon"), QStringLiteral("tool --title=a b %F") }));
    EXPECT_EQ(found.first().baseName(), QStringLiteral("tool"));
}

TEST_F(AssociationTest, TypesComeFromMimeInfoCacheAndFromEntriesWrittenAfterIt)
{
    const QString folder = systemApplications();
    write(folder + QStringLiteral("/cached.desktop"), application(QStringLiteral("Cached"), QString()));
    write(folder + QStringLiteral("/mimeinfo.cache"), "[MIME Cache]\ntext/plain=cached.desktop;gone.desktop;\n");
    const QDateTime cacheTime = QDateTime::currentDateTime();
    for (const QString& name : { QStringLiteral("/cached.desktop"), QStringLiteral("/mimeinfo.cache") }) {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(cacheTime.addSecs(name.contains(u"cache") ? -60 : -120), QFileDevice::FileModificationTime);
    }
    write(
        folder + QStringLiteral("/fresh.desktop"), application(QStringLiteral("Fresh"), QStringLiteral("text/plain;")));

    XdgDesktop desktop(recordingLauncher());
    EXPECT_EQ(ids(desktop.applicationsForFile(textFile())),
        (QStringList{ QStringLiteral("cached.desktop"), QStringLiteral("fresh.desktop") }));
}

TEST_F(AssociationTest, InstalledRemovedAndEditedEntriesAreNoticedOnTheNextQuestion)
{
    writeUserEntry(
        QStringLiteral("editor.desktop"), application(QStringLiteral("Editor"), QStringLiteral("text/plain;")));
    XdgDesktop desktop(recordingLauncher());
    const QString text = textFile();
    ASSERT_EQ(ids(desktop.applicationsForFile(text)), QStringList{ QStringLiteral("editor.desktop") });

    writeUserEntry(
        QStringLiteral("viewer.desktop"), application(QStringLiteral("Viewer"), QStringLiteral("text/plain;")));
    EXPECT_EQ(ids(desktop.applicationsForFile(text)),
        (QStringList{ QStringLiteral("editor.desktop"), QStringLiteral("viewer.desktop") }));

    writeUserEntry(
        QStringLiteral("editor.desktop"), application(QStringLiteral("Renamed Editor"), QStringLiteral("text/plain;")));
    EXPECT_EQ(desktop.applicationsForFile(text).first().name, QStringLiteral("Renamed Editor"));

    QFile::remove(userApplications() + QStringLiteral("/viewer.desktop"));
    EXPECT_EQ(ids(desktop.applicationsForFile(text)), QStringList{ QStringLiteral("editor.desktop") });
}

TEST_F(AssociationTest, DefaultApplicationForLinksAndFiles)
{
    writeUserEntry(QStringLiteral("browser.desktop"),
        application(
            QStringLiteral("Browser"), QStringLiteral("x-scheme-handler/https;x-scheme-handler/http;text/html;")));
    writeUserEntry(QStringLiteral("mailer.desktop"),
        application(
            QStringLiteral("Mailer"), QStringLiteral("x-scheme-handler/mailto;"), QStringLiteral("NoDisplay=true\n")));
    writeUserEntry(
        QStringLiteral("editor.desktop"), application(QStringLiteral("Editor"), QStringLiteral("text/plain;")));
    writeUserEntry(
        QStringLiteral("files.desktop"), application(QStringLiteral("Files"), QStringLiteral("x-scheme-handler/ftp;")));
    writeUserMimeApps("[Default Applications]\nx-scheme-handler/mailto=mailer.desktop\n");
    XdgDesktop desktop(recordingLauncher());

    const struct {
        QUrl url;
        const char* expected;
    } cases[] = {
        { QUrl(QStringLiteral("https://example.com/a")), "browser.desktop" },
        { QUrl(QStringLiteral("HTTP://example.com/a")), "browser.desktop" },
        { QUrl(QStringLiteral("mailto:someone@example.com")), "mailer.desktop" },
        { QUrl::fromLocalFile(textFile()), "editor.desktop" },
        { QUrl::fromLocalFile(htmlFile()), "browser.desktop" },
        { QUrl::fromLocalFile(filesFolder() + QStringLiteral("/missing.txt")), "editor.desktop" },
        // A scheme that openURL refuses has no application, even with a handler installed.
        { QUrl(QStringLiteral("ftp://example.com/file")), nullptr },
        { QUrl::fromLocalFile(pngFile()), nullptr },
        { QUrl(QStringLiteral("no scheme")), nullptr },
    };
    for (const auto& [url, expected] : cases) {
        const std::optional<DesktopApplication> found = desktop.defaultApplicationForURL(url);
        EXPECT_EQ(found ? found->desktopId : QString(), QLatin1String(expected)) << url.toString().toStdString();
    }
}

TEST_F(AssociationTest, TypesOfFoldersPipesAndMissingFilesNeverReadThem)
{
    const QString pipe = filesFolder() + QStringLiteral("/pipe.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    EXPECT_EQ(XdgDesktop::mimeTypesForFile(filesFolder()).value(0), QStringLiteral("inode/directory"));
    EXPECT_EQ(XdgDesktop::mimeTypesForFile(pipe).value(0), QStringLiteral("inode/fifo"));
    EXPECT_EQ(XdgDesktop::mimeTypesForFile(filesFolder() + QStringLiteral("/gone.png")).value(0),
        QStringLiteral("image/png"));
    // A regular file is known by its contents when its name tells nothing.
    const QString nameless = filesFolder() + QStringLiteral("/picture");
    QFile::copy(pngFile(), nameless);
    EXPECT_EQ(XdgDesktop::mimeTypesForFile(nameless).value(0), QStringLiteral("image/png"));
    EXPECT_TRUE(XdgDesktop::mimeTypesForFile(htmlFile()).contains(QStringLiteral("text/plain")));
}

} // namespace
