#include "Store/ActionsTestSupport.h"

#include "Actions/OpenWithHistories.h"
#include "Platform/Desktop/FakeDesktop.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

using namespace ActionsTest;

namespace {

DesktopApplication application(const QString& id, const QString& name)
{
    DesktopApplication app;
    app.desktopId = id + ".desktop";
    app.desktopFilePath = "/usr/share/applications/" + id + ".desktop";
    app.name = name;
    app.exec = id;
    return app;
}

QStringList titles(const QMenu& menu)
{
    QStringList result;
    for (const QAction* action : menu.actions()) {
        result.append(action->isSeparator() ? QStringLiteral("---") : action->text());
    }
    return result;
}

class OpenWithHistoriesTest : public HistoriesFixture {
protected:
    FakeDesktop desktop;
    const DesktopApplication viewer = application("org.example.Viewer", "Viewer");
    const DesktopApplication editor = application("org.example.Editor", "editor");
    const DesktopApplication atlas = application("org.example.Atlas", "Atlas");
    const DesktopApplication office = application("org.example.Office", "Office");

    History fileHistory(const QUrl& url)
    {
        return insertHistory(*db, ContentType::File, url.fileName(), { fileRow(url) });
    }
};

} // namespace

TEST_F(OpenWithHistoriesTest, MenuListsTheApplicationsEveryFileHasDefaultFirstOthersSorted)
{
    const QUrl textFile = makeFile("a.txt");
    const QUrl sheet = makeFile("b.csv");
    desktop.setApplicationsForFile(textFile.toLocalFile(), { viewer, editor, atlas, office });
    desktop.setApplicationsForFile(sheet.toLocalFile(), { office, editor, viewer, atlas });
    const QList<History> histories
        = { fileHistory(textFile), insertHistory(*db, ContentType::URL, "https://e.com", {}), fileHistory(sheet) };

    QList<DesktopApplication> chosen;
    const auto record = [&chosen](const DesktopApplication& app) { chosen.append(app); };

    const auto withDefault = openWithMenu(record, *db, true, histories, desktop);
    ASSERT_NE(withDefault, nullptr);
    EXPECT_EQ(titles(*withDefault), QStringList({ "Viewer", "---", "Atlas", "Office", "editor" }));

    const auto withoutDefault = openWithMenu(record, *db, false, histories, desktop);
    ASSERT_NE(withoutDefault, nullptr);
    EXPECT_EQ(titles(*withoutDefault), QStringList({ "Atlas", "Office", "editor" }));
    withoutDefault->actions().first()->trigger();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0], atlas);
}

TEST_F(OpenWithHistoriesTest, NoMenuWithoutFilesOrWithOnlyTheDefault)
{
    const QUrl lone = makeFile("lone.txt");
    desktop.setApplicationsForFile(lone.toLocalFile(), { viewer });
    const History link = insertHistory(*db, ContentType::URL, "https://example.com", {});

    EXPECT_EQ(openWithMenu({}, *db, true, { link }, desktop), nullptr);
    EXPECT_EQ(openWithMenu({}, *db, false, { fileHistory(lone) }, desktop), nullptr);
    const auto single = openWithMenu({}, *db, true, { fileHistory(lone) }, desktop);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(titles(*single), QStringList({ "Viewer", "---" }));
}

TEST_F(OpenWithHistoriesTest, OpenWithApplicationOpensTheStoredFilesInOneRequest)
{
    const QUrl a = makeFile("a.txt");
    const QUrl b = makeFile("b.txt");
    const History link = insertHistory(*db, ContentType::URL, "https://example.com", {});

    openWithApplication(editor, *db, { fileHistory(a), link, fileHistory(b) }, desktop);
    openWithApplication(editor, *db, { link }, desktop);

    ASSERT_EQ(desktop.openedWithApplication().size(), 1);
    EXPECT_EQ(desktop.openedWithApplication()[0].files, QList<QUrl>({ a, b }));
    EXPECT_EQ(desktop.openedWithApplication()[0].application, editor);
}

TEST_F(OpenWithHistoriesTest, OpenItemNamesTheApplicationForLinksAndFilesOnly)
{
    const QUrl file = makeFile("notes.txt");
    desktop.setApplicationsForFile(file.toLocalFile(), { editor });
    desktop.setDefaultApplicationForURL(QUrl("https://example.com"), viewer);
    desktop.setDefaultApplicationForURL(QUrl("file:///etc/passwd"), editor);

    struct Case {
        const char* name;
        History history;
        QString title;
    };
    const Case cases[] = {
        { "link", insertHistory(*db, ContentType::URL, "https://example.com", {}), "Open With Viewer" },
        { "file", fileHistory(file), "Open With editor" },
        { "link without an application", insertHistory(*db, ContentType::URL, "https://other.example", {}), "Open" },
        { "link to a local file", insertHistory(*db, ContentType::URL, "file:///etc/passwd", {}), "Open" },
        { "plain text that reads as a link", insertHistory(*db, ContentType::PlainText, "https://example.com", {}),
            "Open" },
        { "image", insertHistory(*db, ContentType::Image, "", {}), "Open" },
    };
    for (const Case& c : cases) {
        // As OpenItemLookup finds it for a menu: the history's target, its application, the item.
        const OpenWith::OpenItem item
            = OpenWith::openItemFor(desktop, OpenWith::openItemApplication(desktop, openItemTarget(c.history, *db)));
        EXPECT_EQ(item.title, c.title) << c.name;
        EXPECT_FALSE(item.icon.isNull()) << c.name;
    }
}
