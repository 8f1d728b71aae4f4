// The context menu of the paste list's rows, what its items do, and the preview beside a row.
#include "PasteListTestSupport.h"

#include "ContextClicks.h"
#include "ImageFixtures.h"
#include "LiteralTextChecks.h"
#include "PasteList/PasteListActions.h"
#include "PasteList/PasteListKeyboard.h"
#include "PasteList/PasteListPasting.h"
#include "PasteList/PasteListPreview.h"
#include "Preview/PreviewCache.h"
#include "Store/History/HistoryActions.h"
#include "Store/History/NewestHistories.h"
#include "Widgets/ActionValidation.h"
#include "Widgets/ContextMenuKey.h"
#include "Widgets/PreviewPopover.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>

using namespace PasteListTest;
using namespace std::chrono_literals;

namespace {

// This fixture adds menu helpers on top of PasteListFixture, which supplies the list, the
// database, the fake desktop and pasteboard, and the row helpers.
class PasteListActionsTest : public PasteListFixture {
protected:
    PasteListActions& actions() { return *list().actions(); }

    // The context menu as it shows for a row once what it looks up off the interface thread is in: the titles of
    // its visible items.
    QStringList menuFor(int row)
    {
        // The clicked row decides which history the items are validated against. It is set back to
        // -1 afterwards so later validation is not tied to this row.
        actions().setClickedRow(row);
        ActionValidation validation([&](QAction& item) { return actions().validate(item); });
        // The first validation pass starts the lookups, finishBackgroundWork lets them end, and
        // the second pass applies their results. Without the second pass, items that depend on
        // those lookups would show their earlier state.
        validation.validateMenu(actions().menu());
        finishBackgroundWork();
        validation.validateMenu(actions().menu());
        QStringList shown;
        for (const QAction* item : actions().menu().actions()) {
            if (!item->isSeparator() && item->isVisible()) {
                shown.append(item->text());
            }
        }
        actions().setClickedRow(-1);
        return shown;
    }

    // This builds metadata with nothing set but the source URL.
    HistoryMetadata withSource(const QString& url)
    {
        HistoryMetadata metadata;
        metadata.sourceURL = url;
        return metadata;
    }

    PreviewPopover& popover() { return list().preview()->popover(); }
};

} // namespace

TEST_F(PasteListActionsTest, TheMenuShowsOnlyWhatAppliesToTheRowItWasOpenedOn)
{
    // An empty file is written so the file history refers to a file that exists.
    const QUrl file = QUrl::fromLocalFile(folder.filePath("notes.txt"));
    QFile(file.toLocalFile()).open(QIODevice::WriteOnly);
    HistoryMetadata oneFile;
    oneFile.files = QStringList{ file.toLocalFile() };

    // The numbers given to the additions set the row order, highest first. So the data history,
    // added with 8, is row 0, and the snippet, added with 1, is row 7, as the expected table
    // shows.
    addSnippet(QStringLiteral("snippet"), QStringLiteral("text"), 1);
    addHistory(QStringLiteral("plain"), 2);
    // This history is typed as a URL even though its text is no link, and its expected menu still
    // lists Open.
    addHistory(QStringLiteral("not a link"), 3, ContentType::URL, { { text, "not a link" } });
    addHistory(QString(), 4, ContentType::Image, { { png, ImageFixtures::pngBytes(4, 4) } });
    addHistory(QString(), 5, ContentType::Image, { { png, ImageFixtures::pngBytes(4, 4) } },
        withSource(QStringLiteral("https://example.com/page")));
    addHistory(QStringLiteral("notes.txt"), 6, ContentType::File, { fileRow(file) }, oneFile);
    addHistory(QStringLiteral("#ff0000"), 7, ContentType::Color, { { text, "#ff0000" } });
    addHistory(QString(), 8, ContentType::Data, { { QStringLiteral("com.example.private"), "x" } });
    shown();

    // The expected menus follow the row order. The snippet has no Delete, the data and colour rows
    // have no Share, and only the image with a source page offers Open Source URL.
    const std::pair<const char*, QStringList> expected[] = {
        { "data", { "Paste", "Preview", "Delete" } },
        { "colour", { "Paste", "Paste As Plain Text", "Preview", "Delete" } },
        { "file", { "Paste", "Open", "Show In File Manager", "Preview", "Share", "Delete" } },
        { "image with a source page", { "Paste", "Preview", "Share", "Open Source URL", "Delete" } },
        { "image", { "Paste", "Preview", "Share", "Delete" } },
        { "link", { "Paste", "Paste As Plain Text", "Open", "Preview", "Share", "Delete" } },
        { "plain text", { "Paste", "Paste As Plain Text", "Preview", "Share", "Delete" } },
        { "snippet", { "Paste", "Preview", "Share" } },
    };
    for (int row = 0; row < int(std::size(expected)); ++row) {
        EXPECT_EQ(menuFor(row), expected[row].second) << expected[row].first;
    }
}

// A copy that comes while a row's menu shows moves every row down, and a history may be deleted elsewhere
// meanwhile: Paste and Delete act on the history right-clicked, and on nothing once it is gone.
TEST_F(PasteListActionsTest, TheMenusItemsActOnTheHistoryItOpenedOnWhateverComesOrGoesMeanwhile)
{
    struct Case {
        const char* name;
        QString item;
        bool deleted; // the history is deleted elsewhere, else a copy comes
    };
    const Case cases[] = {
        { "Paste, a copy coming", QStringLiteral("Paste"), false },
        { "Delete, a copy coming", QStringLiteral("Delete"), false },
        { "Paste, the history deleted elsewhere", QStringLiteral("Paste"), true },
        { "Delete, the history deleted elsewhere", QStringLiteral("Delete"), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the controller and emptying the table gives every case a fresh list of the
        // same four histories.
        controller.reset();
        db->write([](Database& d) { d.execute(QStringLiteral("DELETE FROM histories")); });
        // The histories h0 to h3 are numbered 0 to 3, so h3 is on top and the clicked row 1 holds
        // "h2".
        for (int i = 0; i < 4; ++i) {
            addHistory(QStringLiteral("h%1").arg(i), i);
        }
        shown();
        ASSERT_EQ(rowTexts(), QStringList({ "h3", "h2", "h1", "h0" }));
        const QString clicked = rowTexts()[1];
        // The write count is taken before the menu opens, so a paste shows up as a later write.
        const qsizetype writes = pasteboard.writes().size();

        const QRect row = view().visualRect(list().model()->index(1));
        TestSupport::rightClick(view(), row.center());
        QMenu* menu = TestSupport::openMenu();
        ASSERT_TRUE(menu);
        // One branch deletes the clicked history straight in the database by its id. The other
        // adds a copy numbered 10, which goes on top and moves "h2" to row 2 while the menu is
        // still open.
        if (c.deleted) {
            db->write([&](Database& d) { deleteHistoriesIgnoringErrors(d, QList<QUuid>{ list().model()->idAt(1) }); });
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !rowTexts().contains(clicked); }));
        } else {
            addHistory(QStringLiteral("a new copy"), 10);
            ASSERT_TRUE(TestSupport::waitUntil([&] { return rowTexts().value(0) == u"a new copy"; }));
        }
        ASSERT_TRUE(TestSupport::chooseMenuItem(*menu, c.item));
        finishBackgroundWork();

        // A paste is expected only for Paste on a history that still exists. The text written must
        // be the clicked "h2", not whatever now sits in row 1.
        const bool pasted = pasteboard.writes().size() > writes;
        EXPECT_EQ(pasted, c.item == u"Paste" && !c.deleted);
        if (pasted) {
            EXPECT_EQ(lastWrittenText(), clicked);
        }
        // Titles are compared sorted, since their order does not matter here. For "Delete, a copy
        // coming" the store should hold h0, h1, h3 and "a new copy".
        QStringList stored;
        for (const History& history :
            db->read([](Database& d) { return fetchAll<History>(d, Request(History::table())); })) {
            stored.append(history.title);
        }
        QStringList expected{ "h0", "h1", "h2", "h3" };
        if (c.deleted || c.item == u"Delete") {
            expected.removeOne(clicked);
        }
        if (!c.deleted) {
            expected.append(QStringLiteral("a new copy"));
        }
        stored.sort();
        expected.sort();
        EXPECT_EQ(stored, expected);
    }
}

// Shift+F10 opens the menu the Menu key opens (X11 delivers that key as a context menu event from the keyboard) for
// the current row.
TEST_F(PasteListActionsTest, ShiftF10OpensTheMenuTheMenuKeyOpens)
{
    ContextMenuKey contextMenuKey; // as the program installs it
    qApp->installEventFilter(&contextMenuKey);
    addHistory(QStringLiteral("first"), 1);
    addHistory(QStringLiteral("https://example.com/"), 2, ContentType::URL, { { text, "https://example.com/" } });
    shown();
    // "first" was added with 1, so it is row 1, under the link. Waiting for focus matters because
    // the keystroke below goes to the view.
    view().setCurrentIndex(list().model()->index(1));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view().hasFocus(); }));
    // This returns the visible titles of the menu that opened, or an empty list if none opened. It
    // hides the menu so the next one can open.
    const auto openedMenu = [] {
        QMenu* menu = TestSupport::openMenu();
        const QStringList shown = menu ? TestSupport::visibleItems(*menu) : QStringList();
        if (menu) {
            menu->hide();
        }
        return shown;
    };
    // This simulates the Menu key: a keyboard context menu event sent at the centre of the view's
    // cursor rectangle.
    const QPoint cursor = view().inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, cursor, view().mapToGlobal(cursor));
    QApplication::sendEvent(&view(), &menuKey);
    const QStringList byMenuKey = openedMenu();
    ASSERT_FALSE(byMenuKey.isEmpty());

    QTest::keyClick(&view(), Qt::Key_F10, Qt::ShiftModifier);
    // Shift+F10 must open a menu with the same items as the Menu key.
    EXPECT_EQ(openedMenu(), byMenuKey);
}

TEST_F(PasteListActionsTest, TheOpenItemNamesTheApplicationForOneLinkAndIsPlainOpenAgainForAnythingElse)
{
    DesktopApplication browser;
    browser.desktopId = QStringLiteral("browser.desktop");
    browser.name = QStringLiteral("Browser");
    desktop.setDefaultApplicationForURL(QUrl(QStringLiteral("https://example.com")), browser);
    addHistory(QStringLiteral("https://example.com"), 1, ContentType::URL, { { text, "https://example.com" } });
    HistoryMetadata twoFiles;
    twoFiles.files = QStringList{ "/tmp/a", "/tmp/b" };
    addHistory(QStringLiteral("a b"), 2, ContentType::File, {}, twoFiles);
    shown();

    // The same Open action serves every row, and validation renames it. The link is row 1 and
    // shows the browser's name; validating the two-file row afterwards must give plain "Open"
    // again.
    QAction* open = actions().action(PasteListAction::Open);
    menuFor(1);
    EXPECT_EQ(open->text(), "Open With Browser");
    menuFor(0);
    EXPECT_EQ(open->text(), "Open");
}

// The application is that of the whole link, not of the start the row holds, and its name is shown as written: a
// "&" in it is no mnemonic.
TEST_F(PasteListActionsTest, TheOpenItemNamesTheApplicationOfTheWholeLinkAsWritten)
{
    using LiteralTextChecks::markupTitle;
    using LiteralTextChecks::shownInMenu;
    // Opening a link checks that it is longer than linkTitleLength, and this link has the same
    // length. The application lookup must therefore use the whole link, not the start the row
    // holds.
    const QString link = QStringLiteral("https://example.com/?q=") + QString(9013, u'a');
    DesktopApplication named;
    named.desktopId = QStringLiteral("named.desktop");
    named.name = markupTitle;
    desktop.setDefaultApplicationForURL(QUrl(link), named);
    addHistory(link, 1, ContentType::URL, { { text, link.toUtf8() } });
    shown();
    menuFor(0);
    // The text is checked through shownInMenu, so markupTitle must come through in the menu just
    // as it is written.
    EXPECT_EQ(shownInMenu(actions().action(PasteListAction::Open)->text()), QStringLiteral("Open With ") + markupTitle);
}

TEST_F(PasteListActionsTest, CopyWritesAndClosesButASnippetAloneIsNotCopied)
{
    // The snippet, numbered 1, is row 0 and is current when the list opens. "copied", numbered 0,
    // is row 1.
    addSnippet(QStringLiteral("snippet"), QStringLiteral("text"), 1);
    addHistory(QStringLiteral("copied"), 0);
    shown();
    press(view(), Qt::Key_C, Qt::ControlModifier, 54);
    EXPECT_TRUE(pasteboard.writes().isEmpty());
    EXPECT_TRUE(isShown());

    press(view(), Qt::Key_Down, Qt::NoModifier, 116);
    press(view(), Qt::Key_C, Qt::ControlModifier, 54);
    EXPECT_FALSE(isShown());
    // The write happens after the list has closed, so the check waits for it rather than reading
    // it at once.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return lastWrittenText() == "copied"; }));
    EXPECT_TRUE(poster.posted().empty()) << "a copy sends no keystroke";
}

TEST_F(PasteListActionsTest, PasteAsPlainTextOfAnImageClosesWithoutAKeystroke)
{
    addHistory(QString(), 1, ContentType::Image, { { png, ImageFixtures::pngBytes(4, 4) } });
    shown();
    actions().action(PasteListAction::PasteAsPlainText)->trigger();
    EXPECT_FALSE(isShown());
    // Spinning for a moment gives any late keystroke time to arrive before the check that none was
    // posted.
    TestSupport::spin(50ms);
    EXPECT_TRUE(poster.posted().empty());
}

TEST_F(PasteListActionsTest, OpeningNothingAlertsAndKeepsTheListOpeningALinkClosesIt)
{
    // The link, numbered 2, is row 0 and current. So the first Open opens it and closes the list,
    // and the second, after Down, acts on "words only".
    addHistory(QStringLiteral("words only"), 1, ContentType::PlainText);
    addHistory(QStringLiteral("https://example.com"), 2, ContentType::URL, { { text, "https://example.com" } });
    shown();
    actions().open();
    finishBackgroundWork();
    EXPECT_EQ(desktop.openedURLs(), QList<QUrl>{ QUrl(QStringLiteral("https://example.com")) });
    EXPECT_FALSE(isShown());

    shown();
    press(view(), Qt::Key_Down, Qt::NoModifier, 116);
    actions().open();
    finishBackgroundWork();
    EXPECT_EQ(alerts, QStringList({ "Failed to Open" }));
    EXPECT_TRUE(isShown());
}

// The rows hold only the start of a title: a link longer than that is read whole when it is opened.
TEST_F(PasteListActionsTest, OpenHandsTheDesktopTheWholeOfALinkLongerThanTheRowsRead)
{
    const QString link = QStringLiteral("https://example.com/?q=") + QString(9013, u'a');
    ASSERT_GT(link.size(), linkTitleLength);
    addHistory(link, 1, ContentType::URL, { { text, link.toUtf8() } });
    shown();
    // The list row's title must really be cut short, or this test would not show that Open reads
    // the whole link.
    ASSERT_LT(list().model()->itemAt(0)->history->title.size(), link.size()) << "the row holds the link cut";
    menuFor(0);
    actions().action(PasteListAction::Open)->trigger();
    finishBackgroundWork();
    EXPECT_EQ(desktop.openedURLs(), QList<QUrl>{ QUrl(link) });
}

TEST_F(PasteListActionsTest, DeletingTheThirdRowSelectsTheRowThatTakesItsPlace)
{
    // The histories are numbered 10 down to 6, so h0 is on top. The two Downs select h2, and after
    // the delete h3 takes its row and its selection.
    for (int i = 0; i < 5; ++i) {
        addHistory(QStringLiteral("h%1").arg(i), 10 - i);
    }
    shown();
    press(view(), Qt::Key_Down, Qt::NoModifier, 116);
    press(view(), Qt::Key_Down, Qt::NoModifier, 116);
    press(view(), Qt::Key_Delete);
    // Deleting the row starts an animation, and the test waits for it to end so that no animation
    // carries over.
    EXPECT_TRUE(list().state().isPasteListAnimating);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rowTexts().size() == 4; }));
    EXPECT_EQ(rowTexts(), QStringList({ "h0", "h1", "h3", "h4" }));
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_TRUE(isShown());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !list().state().isPasteListAnimating; }));
}

// Each repeat of a held Delete would delete the row that took the deleted one's place.
TEST_F(PasteListActionsTest, AHeldDeleteDeletesOneRow)
{
    for (int i = 0; i < 6; ++i) {
        addHistory(QStringLiteral("h%1").arg(i), 10 - i);
    }
    shown();
    press(view(), Qt::Key_Down, Qt::NoModifier, 116);
    press(view(), Qt::Key_Down, Qt::NoModifier, 116);
    // The key is held for three repeats. After each one the test waits up to 300 ms for the row
    // count to change, so any extra deletion would show.
    TestSupport::holdKey(view(), Qt::Key_Delete, 3, [&] {
        const qsizetype now = rowTexts().size();
        TestSupport::waitUntil([&] { return rowTexts().size() != now; }, std::chrono::milliseconds(300));
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rowTexts().size() == 5; }));
    // A short spin lets any late deletion reach the list before the final check.
    TestSupport::spin(std::chrono::milliseconds(100));
    EXPECT_EQ(rowTexts(), QStringList({ "h0", "h1", "h3", "h4", "h5" }));
}

TEST_F(PasteListActionsTest, SpacePreviewsTheRowAndAgainClosesItAndThePreviewFollowsTheSelection)
{
    addHistory(QStringLiteral("first"), 2);
    addHistory(QStringLiteral("second"), 1);
    shown();
    // Space opens the preview for the current row 0, and focus stays in the list.
    press(view(), Qt::Key_Space);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return popover().isShown(); }));
    EXPECT_EQ(popover().index(), 0);
    EXPECT_TRUE(view().hasFocus()) << "the preview leaves the keyboard to the list";

    press(view(), Qt::Key_Down, Qt::NoModifier, 116);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return popover().index() == 1; }));
    EXPECT_TRUE(popover().isShown());

    press(view(), Qt::Key_Space);
    EXPECT_FALSE(popover().isShown());
    // Closing the preview also drops its content widget.
    EXPECT_EQ(popover().contentWidget(), nullptr);
}

TEST_F(PasteListActionsTest, ASnippetIsPreviewedAndThePreviewClosesWithThePanel)
{
    addSnippet(QStringLiteral("Greeting"), QStringLiteral("Hello there"), 1);
    shown();
    // quickLook marks the preview as animating straight away, before it is shown.
    actions().quickLook();
    EXPECT_TRUE(list().state().previewPopoverIsAnimating) << "hovering waits while the preview opens";
    ASSERT_TRUE(TestSupport::waitUntil([&] { return popover().isShown(); }));
    list().toggle();
    EXPECT_FALSE(popover().isShown());
    // Toggling the list away hides the preview and leaves the paste list's preview cache empty.
    EXPECT_EQ(PreviewCache::pasteList().count(), 0);
}

TEST_F(PasteListActionsTest, OpenWithListsTheApplicationsOfTheFileAndShareOffersEmail)
{
    const QUrl file = QUrl::fromLocalFile(folder.filePath("photo.png"));
    QFile(file.toLocalFile()).open(QIODevice::WriteOnly);
    DesktopApplication viewer;
    viewer.desktopId = QStringLiteral("viewer.desktop");
    viewer.name = QStringLiteral("Viewer");
    // The fake desktop offers one viewer for the file. The Open With submenu is filled during
    // validation, so it is only read after menuFor.
    desktop.setApplicationsForFile(file.toLocalFile(), { viewer });
    HistoryMetadata oneFile;
    oneFile.files = QStringList{ file.toLocalFile() };
    addHistory(QStringLiteral("photo.png"), 1, ContentType::File, { fileRow(file) }, oneFile);
    shown();

    EXPECT_TRUE(menuFor(0).contains("Open With"));
    QMenu* applications = actions().action(PasteListAction::OpenWith)->menu();
    ASSERT_NE(applications, nullptr);
    ASSERT_FALSE(applications->actions().isEmpty());
    applications->actions().first()->trigger();
    ASSERT_EQ(desktop.openedWithApplication().size(), 1);
    EXPECT_EQ(desktop.openedWithApplication().first().files, QList<QUrl>{ file });

    // Share opens its menu as a popup, so the test waits for an active popup menu and expects
    // Email as its first item.
    actions().share();
    QMenu* share = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return (share = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
    ASSERT_FALSE(share->actions().isEmpty());
    EXPECT_EQ(share->actions().first()->text(), "Email");
    share->actions().first()->trigger();
    ASSERT_EQ(desktop.emails().size(), 1);
    EXPECT_EQ(desktop.emails().first().files, QList<QUrl>{ file });
    share->close();
}

namespace {

// The list over a database that counts the reads asked for on the interface thread and asset files that record
// the threads reading them: everything the list does reads on workers.
class PasteListOffTheInterfaceThreadTest : public PasteListActionsTest {
protected:
    // The refusing database and the gated assets replace the fixture's defaults in the
    // constructor. That runs before SetUp and the test body, so everything uses them. Both objects
    // live in the fixture for as long as the test does.
    std::shared_ptr<RefusingDatabase> refusing = RefusingDatabase::open();
    GatedPersistence gated;

    PasteListOffTheInterfaceThreadTest()
    {
        db = refusing;
        assets = &gated;
    }
};

} // namespace

TEST_F(PasteListOffTheInterfaceThreadTest, ListingPreviewingSharingPastingAndOpeningReadOnWorkers)
{
    const QUrl file = QUrl::fromLocalFile(folder.filePath("photo.png"));
    QFile(file.toLocalFile()).open(QIODevice::WriteOnly);
    DesktopApplication viewer;
    viewer.desktopId = QStringLiteral("viewer.desktop");
    viewer.name = QStringLiteral("Viewer");
    desktop.setApplicationsForFile(file.toLocalFile(), { viewer });
    desktop.setDefaultApplicationForURL(QUrl(QStringLiteral("https://example.com/")), viewer);
    HistoryMetadata oneFile;
    oneFile.files = QStringList{ file.toLocalFile() };
    const QByteArray pngData = ImageFixtures::pngBytes(40, 30);
    // The link is numbered 3, the file 2 and the image 1, so they sit in rows 0, 1 and 2.
    addHistory(QString(), 1, ContentType::Image, { { png, pngData, 0, true } });
    addHistory(QStringLiteral("photo.png"), 2, ContentType::File, { fileRow(file) }, oneFile);
    addHistory(QStringLiteral("https://example.com/"), 3, ContentType::URL, { { text, "https://example.com/" } });
    shown();
    TestSupport::spin(100ms); // the refreshes the insertions asked for have come and gone
    QAction* openItem = actions().action(PasteListAction::OpenWith);

    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool()> done;
    };
    // Each case pairs an action with a condition to wait for. Reads are counted from just before
    // the action, and none may happen on the interface thread before the condition holds.
    const Case cases[] = {
        { "the Open item's application", [&] { menuFor(0); },
            [&] { return actions().action(PasteListAction::Open)->text() == "Open With Viewer"; } },
        { "Open With's applications", [&] { menuFor(1); },
            [&] {
                return openItem->menu() && !openItem->menu()->actions().isEmpty()
                    && openItem->menu()->actions().first()->text().startsWith("Viewer");
            } },
        { "a search, which tests whole texts",
            [&] { SharedValueStore::shared().set(pasteListQueryKey, QStringLiteral("example")); },
            [&] { return rowTexts() == QStringList{ "https://example.com/" }; } },
        { "Open",
            [&] {
                PasteListKeyboard::selectRow(view(), 0);
                actions().open();
            },
            [&] { return desktop.openedURLs() == QList<QUrl>{ QUrl("https://example.com/") }; } },
    };
    for (const Case& c : cases) {
        refusing->countReadsFromNow();
        c.act();
        EXPECT_TRUE(TestSupport::waitUntil(c.done)) << c.name;
        EXPECT_EQ(refusing->readsOnInterfaceThread(), 0) << c.name;
    }

    // An opening, the preview and Share of the image (which writes its PNG for the mail), then its paste.
    refusing->countReadsFromNow();
    // Reopening the list shows all three rows again without a read on the interface thread.
    shown();
    EXPECT_EQ(rowTexts().size(), 3);
    EXPECT_EQ(refusing->readsOnInterfaceThread(), 0) << "opening";
    const int imageRow = 2;
    ASSERT_TRUE(list().preview()->toggle(imageRow));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return popover().isShown(); }));
    EXPECT_EQ(refusing->readsOnInterfaceThread(), 0) << "preview";
    popover().dismiss();

    refusing->countReadsFromNow();
    PasteListKeyboard::selectRow(view(), imageRow);
    actions().share();
    QMenu* share = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return (share = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
    EXPECT_EQ(refusing->readsOnInterfaceThread(), 0) << "share";
    share->actions().first()->trigger();
    share->close();
    ASSERT_EQ(desktop.emails().size(), 1);
    ASSERT_EQ(desktop.emails().first().files.size(), 1);
    // The attachment must decode to the image's 40 by 30 size, which shows the PNG was really
    // written for the mail.
    QFile written(desktop.emails().first().files.first().toLocalFile());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QImage::fromData(written.readAll()).size(), QSize(40, 30));

    refusing->countReadsFromNow();
    // Pasting the image must write its original PNG bytes. The gated assets must have been read,
    // and never on the main thread.
    list().pasting()->pasteItem(imageRow);
    ASSERT_TRUE(waitForKeystroke());
    EXPECT_EQ(refusing->readsOnInterfaceThread(), 0) << "paste";
    ASSERT_FALSE(pasteboard.writes().isEmpty());
    EXPECT_EQ(pasteboard.writes().last().first().data(png).value_or(QByteArray()), pngData);
    EXPECT_GT(gated.reads(), 0);
    EXPECT_FALSE(gated.readOnMainThread());
}
