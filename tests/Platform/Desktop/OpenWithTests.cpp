/*
 * Tests how the open-with menu is built: which desktop applications are offered for a set of
 * files, how they are ordered and titled, and how opening is requested. OpenWithTest writes
 * application entries and a user mimeapps file through the XdgTreeFixture helpers, then queries a
 * real XdgDesktop built on the fixture's recording launcher. shape() flattens the resulting
 * MenuEntries into one list of titles, so each case compares a single list. Other tests hand
 * per-file applications straight to a FakeDesktop, exercising the candidate intersection and the
 * sort rules without any files on disk.
 */
#include "XdgTreeFixture.h"

#include "Platform/Desktop/FakeDesktop.h"
#include "Platform/Desktop/OpenWith.h"

namespace {

// The menu the entries make, as text: item titles, "-" for the separator after the leading item.
QStringList shape(const OpenWith::MenuEntries& entries)
{
    QStringList items;
    // The leading entry is optional; when present it is followed by "-", so a menu holding only a
    // leading Editor reads {"Editor", "-"}.
    if (entries.leading) {
        items << entries.leading->title.text() << QStringLiteral("-");
    }
    for (const OpenWith::MenuEntry& entry : entries.others) {
        items.append(entry.title.text());
    }
    return items;
}

class OpenWithTest : public XdgTreeFixture {
protected:
    OpenWith::MenuEntries menuFor(const QStringList& paths, bool defaultFirst)
    {
        QList<QUrl> files;
        for (const QString& path : paths) {
            files.append(QUrl::fromLocalFile(path));
        }
        return OpenWith::openWithMenuEntries(desktop, files, defaultFirst);
    }

    // Built from the fixture's recordingLauncher(); every menu, candidate list and open item in
    // these tests is read through this one desktop.
    XdgDesktop desktop{ recordingLauncher() };
};

TEST_F(OpenWithTest, TwoKindsOfFileListOnlyTheirCommonApplicationsDefaultFirstOthersByName)
{
    const QString both = QStringLiteral("image/png;text/plain;");
    writeApplication(QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"), both);
    writeApplication(QStringLiteral("paint.desktop"), QStringLiteral("Paint"), QStringLiteral("image/png;"));
    writeApplication(QStringLiteral("editor.desktop"), QStringLiteral("Editor"), QStringLiteral("text/plain;"));
    writeApplication(QStringLiteral("zed.desktop"), QStringLiteral("zed"), both);
    writeApplication(QStringLiteral("apple.desktop"), QStringLiteral("apple"), both);
    writeApplication(QStringLiteral("zoo.desktop"), QStringLiteral("Zoo"), both);
    writeApplication(QStringLiteral("atlas.desktop"), QStringLiteral("Atlas"), both);
    // Only Viewer, zed, apple, Zoo and Atlas claim both types, so Paint and Editor drop out; zed,
    // the png default, is among them, while the text default, Editor, is not.
    writeUserMimeApps("[Default Applications]\nimage/png=zed.desktop\ntext/plain=editor.desktop\n");
    const QStringList files{ pngFile(), textFile() };

    // Upper case sorts before lower case, whatever the locale says.
    EXPECT_EQ(shape(menuFor(files, true)),
        (QStringList{ QStringLiteral("zed"), QStringLiteral("-"), QStringLiteral("Atlas"), QStringLiteral("Viewer"),
            QStringLiteral("Zoo"), QStringLiteral("apple") }));
    // Without defaultFirst the default is left out rather than sorted in with the rest: zed does
    // not appear at all.
    EXPECT_EQ(shape(menuFor(files, false)),
        (QStringList{
            QStringLiteral("Atlas"), QStringLiteral("Viewer"), QStringLiteral("Zoo"), QStringLiteral("apple") }));
}

TEST_F(OpenWithTest, AFirstFileWithoutApplicationsLetsTheNextOneStartTheList)
{
    writeApplication(QStringLiteral("editor.desktop"), QStringLiteral("Editor"), QStringLiteral("text/plain;"));
    writeApplication(QStringLiteral("notes.desktop"), QStringLiteral("Notes"), QStringLiteral("text/plain;"));
    writeUserMimeApps("[Default Applications]\ntext/plain=notes.desktop\n");

    // No application claims png here, so the png file adds nothing and the text file alone starts
    // the list: notes.desktop, its default, first, then editor.desktop.
    const QList<DesktopApplication> candidates
        = OpenWith::openWithCandidates(desktop, { QUrl::fromLocalFile(pngFile()), QUrl::fromLocalFile(textFile()) });
    EXPECT_EQ(ids(candidates), (QStringList{ QStringLiteral("notes.desktop"), QStringLiteral("editor.desktop") }));
}

TEST_F(OpenWithTest, MenuShapesForFewCandidates)
{
    writeApplication(QStringLiteral("editor.desktop"), QStringLiteral("Editor"), QStringLiteral("text/plain;"));
    writeApplication(QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"), QStringLiteral("image/png;"));
    writeApplication(QStringLiteral("paint.desktop"), QStringLiteral("Paint"), QStringLiteral("image/png;"));
    writeUserMimeApps("[Default Applications]\nimage/png=viewer.desktop\n");
    const QString text = textFile();
    const QString picture = pngFile();
    // The four raw bytes match no type any written application claims, so this file has no
    // candidates.
    const QString bare = write(filesFolder() + QStringLiteral("/data.bin"), QByteArray("\x00\x01\x02\x03", 4));

    const struct {
        const char* name;
        QStringList files;
        bool defaultFirst;
        QStringList expected;
    } cases[] = {
        { "one candidate, default wanted: the item and a separator", { text }, true, { "Editor", "-" } },
        { "one candidate, default not wanted: no menu", { text }, false, {} },
        { "two candidates, default not wanted: only the second", { picture }, false, { "Paint" } },
        { "two candidates, default wanted", { picture }, true, { "Viewer", "-", "Paint" } },
        { "no common application: no menu", { picture, text }, true, {} },
        { "no application at all: no menu", { bare }, true, {} },
        { "no file: no menu", {}, true, {} },
    };
    // Traced: the picture file has Viewer (default) and Paint; with defaultFirst false, Viewer is
    // dropped and only Paint is left, with no separator.
    for (const auto& [name, files, defaultFirst, expected] : cases) {
        const OpenWith::MenuEntries entries = menuFor(files, defaultFirst);
        // Checks MenuEntries::isEmpty() on its own, apart from the flattened shape.
        EXPECT_EQ(!entries.isEmpty(), !expected.isEmpty()) << name;
        EXPECT_EQ(shape(entries), expected) << name;
    }
}

TEST_F(OpenWithTest, CopiesOfOneApplicationShowTheirVersions)
{
    const QString types = QStringLiteral("text/plain;");
    writeApplication(
        QStringLiteral("editor.desktop"), QStringLiteral("Editor"), types, QStringLiteral("X-AppVersion=1.0\n"));
    writeApplication(
        QStringLiteral("beta/editor.desktop"), QStringLiteral("Editor"), types, QStringLiteral("X-AppVersion=2.0\n"));
    writeApplication(QStringLiteral("old/editor.desktop"), QStringLiteral("Editor"), types);
    writeApplication(
        QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"), types, QStringLiteral("X-AppVersion=3.0\n"));
    // The entry written under beta/ has the desktop id beta-editor.desktop, since XDG ids join
    // subfolders with "-", so the 2.0 copy is the default and leads.
    writeUserMimeApps("[Default Applications]\ntext/plain=beta-editor.desktop\n");

    // Equal names keep the desktop's order (here the ids' order).
    const OpenWith::MenuEntries entries = menuFor({ textFile() }, true);
    // All three Editors share one name, so each shows its version; the copy without X-AppVersion
    // shows a warning sign instead.
    EXPECT_EQ(shape(entries),
        (QStringList{ QStringLiteral("Editor (2.0)"), QStringLiteral("-"), QStringLiteral("Editor (1.0)"),
            QStringLiteral("Editor (⚠️)"), QStringLiteral("Viewer") }));
    // The version is the part drawn in the secondary colour.
    EXPECT_EQ(entries.leading->title.plain, QStringLiteral("Editor"));
    // Only duplicated names get a version: Viewer has X-AppVersion 3.0 yet its secondary part is
    // empty.
    EXPECT_EQ(entries.leading->title.secondary, QStringLiteral(" (2.0)"));
    EXPECT_EQ(entries.others.last().title.secondary, QString());
}

TEST(OpenWithCandidates, IntersectionKeepsTheFirstOrderAndRestartsAfterAnEmptyOne)
{
    const auto app = [](const char* id) {
        // Each fake application carries its id as both its desktop id and its name, so the
        // expected lists can use the ids directly.
        return DesktopApplication{ QLatin1String(id), {}, QLatin1String(id), {}, {}, {} };
    };
    const struct {
        const char* name;
        QList<QList<DesktopApplication>> perFile;
        QStringList expected;
    } cases[] = {
        { "common ones in the first file's order", { { app("a"), app("b"), app("c") }, { app("c"), app("b") } },
            { "b", "c" } },
        { "an empty first file is skipped", { {}, { app("b"), app("c") } }, { "b", "c" } },
        { "nothing in common restarts with the next file", { { app("a") }, { app("b") }, { app("c"), app("a") } },
            { "c", "a" } },
        { "nothing in common at the end leaves nothing", { { app("a"), app("b") }, { app("b") }, { app("a") } }, {} },
        { "repeats count once", { { app("a"), app("a"), app("b") } }, { "a", "b" } },
    };
    for (const auto& [name, perFile, expected] : cases) {
        FakeDesktop desktop;
        QList<QUrl> files;
        // Each file gets its own path, and FakeDesktop answers with that file's list for it.
        for (qsizetype i = 0; i < perFile.size(); ++i) {
            const QString path = QStringLiteral("/files/%1").arg(i);
            desktop.setApplicationsForFile(path, perFile.at(i));
            files.append(QUrl::fromLocalFile(path));
        }
        QStringList found;
        for (const DesktopApplication& application : OpenWith::openWithCandidates(desktop, files)) {
            found.append(application.desktopId);
        }
        EXPECT_EQ(found, expected) << name;
    }
}

TEST(OpenWithNames, SortNamesCompareCodePointsAfterCanonicalComposition)
{
    const QString composed = QStringLiteral("\u00e9clair");
    const QString decomposed = QStringLiteral("e\u0301clair");
    // Neither is less than the other: once composed, both spell the same code points, so they tie.
    EXPECT_FALSE(OpenWith::sortNameLess(composed, decomposed));
    EXPECT_FALSE(OpenWith::sortNameLess(decomposed, composed));
    // Code-point order puts every upper-case ASCII letter before any lower-case one.
    EXPECT_TRUE(OpenWith::sortNameLess(QStringLiteral("Zebra"), QStringLiteral("apple")));
    EXPECT_TRUE(OpenWith::sortNameLess(QStringLiteral("apple"), QStringLiteral("\u00e9clair")));
    // A character beyond the basic plane sorts after every character within it, unlike UTF-16 order.
    EXPECT_TRUE(OpenWith::sortNameLess(QStringLiteral("\uff21"), QStringLiteral("\U0001F600")));

    // An application with an empty name falls back to the file name of its path, not to its
    // desktop id.
    const DesktopApplication nameless{ QStringLiteral("kde-tool.desktop"), QStringLiteral("/apps/kde/tool.desktop"),
        QString(), QStringLiteral("4"), {}, {} };
    EXPECT_EQ(OpenWith::applicationSortName(nameless), QStringLiteral("tool.desktop"));
    // The menu title also drops the ".desktop" suffix from that file name.
    EXPECT_EQ(OpenWith::applicationMenuTitle(nameless, true).text(), QStringLiteral("tool"));
}

TEST_F(OpenWithTest, OpenItemNamesTheDefaultApplicationOrFallsBackToOpen)
{
    // A 24×24 yellow icon; the check at 16×16 reads its centre pixel to confirm the application's
    // own icon was scaled in.
    const QString iconPath = iconFile(QStringLiteral("browser.png"), QSize(24, 24), Qt::yellow);
    writeApplication(QStringLiteral("browser.desktop"), QStringLiteral("Browser"),
        QStringLiteral("x-scheme-handler/https;"), QStringLiteral("Icon=%1\n").arg(iconPath));
    // Browser registers only https, so the http link below has no handler.
    writeApplication(QStringLiteral("editor.desktop"), QStringLiteral("Editor"), QStringLiteral("text/plain;"));

    const struct {
        const char* name;
        std::optional<QUrl> url;
        QString title;
        bool appIcon;
    } cases[] = {
        { "link with a handler", QUrl(QStringLiteral("https://example.com")), QStringLiteral("Open With Browser"),
            true },
        { "file with a default", QUrl::fromLocalFile(textFile()), QStringLiteral("Open With Editor"), false },
        { "link without a handler", QUrl(QStringLiteral("http://example.com")), QStringLiteral("Open"), false },
        { "file without an application", QUrl::fromLocalFile(pngFile()), QStringLiteral("Open"), false },
        { "no URL", std::nullopt, QStringLiteral("Open"), false },
    };
    for (const auto& [name, url, title, appIcon] : cases) {
        // openItemApplication picks the default application for the optional URL, and openItemFor
        // turns that choice into a title and an icon.
        const OpenWith::OpenItem item = OpenWith::openItemFor(desktop, OpenWith::openItemApplication(desktop, url));
        EXPECT_EQ(item.title, title) << name;
        if (appIcon) {
            EXPECT_EQ(item.icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::yellow)) << name;
        } else if (title == QStringLiteral("Open")) {
            // The plain "Open" fallback carries an icon offered only at 16×16.
            EXPECT_EQ(item.icon.availableSizes(), QList<QSize>{ QSize(16, 16) }) << name;
        }
    }
}

TEST(OpenWithApplication, OpensAllFilesWithOneRequestAndNothingWithoutFiles)
{
    FakeDesktop desktop;
    const DesktopApplication editor{ QStringLiteral("editor.desktop"), {}, QStringLiteral("Editor"), {}, {}, {} };
    const QList<QUrl> files{ QUrl::fromLocalFile(QStringLiteral("/a.txt")),
        QUrl::fromLocalFile(QStringLiteral("/b.txt")) };
    // An empty file list sends no request; the two files below go together in a single request, so
    // exactly one is recorded.
    OpenWith::openWithApplication(desktop, {}, editor);
    OpenWith::openWithApplication(desktop, files, editor);
    ASSERT_EQ(desktop.openedWithApplication().size(), 1);
    EXPECT_EQ(desktop.openedWithApplication().first().files, files);
    EXPECT_EQ(desktop.openedWithApplication().first().application, editor);
}

} // namespace
