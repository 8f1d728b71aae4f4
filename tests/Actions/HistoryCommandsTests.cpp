/*
 * Tests the history commands against a database filled through HistoriesFixture and a FakeDesktop
 * that records what would be opened, revealed or mailed. The alert and beforeOpen hooks are
 * replaced with recorders. The commands read on background work, and finishBackgroundWork runs
 * that work, so their effects are checked afterwards. Further tests cover how a selection request
 * reaches the main window through a NotificationCenter a turn later, and where and how
 * showActionAlert places its message box.
 */
#include "Store/ActionsTestSupport.h"

#include "Actions/HistoryCommands.h"
#include "Core/NotificationCenter.h"
#include "LiteralTextChecks.h"
#include "Platform/Desktop/FakeDesktop.h"
#include "SharedValues/Shared.h"
#include "Store/History/HistoryActions.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QWindow>

using namespace ActionsTest;

namespace {

// One alert as the command passed it: the main text and the informative text.
struct Alert {
    QString message;
    QString informativeText;
};

class HistoryCommandsTest : public HistoriesFixture {
protected:
    FakeDesktop desktop;
    QList<Alert> alerts;
    int beforeOpenCount = 0;

    // The recorder ignores the parent widget, so these tests check only the wording of each alert.
    ActionAlert recordAlert()
    {
        return [this](QWidget*, const QString& message, const QString& informative) {
            alerts.append({ message, informative });
        };
    }
    std::function<void()> countBeforeOpen()
    {
        return [this] { ++beforeOpenCount; };
    }
};

} // namespace

// Links open first, in selection order (web before mail), and the stored file opens after them.
// The file: text and the javascript: link are skipped without an alert. The expected web URL is
// percent-encoded because of the space. beforeOpen runs once for the whole batch.
TEST_F(HistoryCommandsTest, OpenOpensLinksBeforeFilesAndNeverOtherSchemesFromText)
{
    const QUrl stored = makeFile("notes.txt");
    const History fileHistory = add(ContentType::File, "notes.txt", { fileRow(stored) });
    const History web = add(ContentType::PlainText, "https://example.com/a b", { { text, "x" } });
    const History mail = add(ContentType::PlainText, "mailto:someone@example.com", {});
    const History passwd = add(ContentType::PlainText, "file:///etc/passwd", {});
    const History script = add(ContentType::URL, "javascript:alert(1)", {});

    openHistories(
        db, nullptr, countBeforeOpen(), historyIDs({ fileHistory, passwd, web, script, mail }), desktop, recordAlert());
    finishBackgroundWork();

    EXPECT_EQ(desktop.openedURLs(),
        QList<QUrl>({ QUrl("https://example.com/a%20b"), QUrl("mailto:someone@example.com"), stored }));
    EXPECT_EQ(beforeOpenCount, 1);
    EXPECT_TRUE(alerts.isEmpty());
}

// A deleted file, a file: text and plain words leave nothing to open: one alert with the files
// wording, no beforeOpen, and nothing opened. An empty ID list is different: it runs beforeOpen
// and raises no alert.
TEST_F(HistoryCommandsTest, OpenWithNothingToOpenAlertsWithoutRunningBeforeOpen)
{
    QUrl gone = makeFile("gone.txt");
    const History deletedFile = add(ContentType::File, "gone.txt", { fileRow(gone) });
    QFile::remove(gone.toLocalFile());
    const History passwd = add(ContentType::PlainText, "file:///etc/passwd", {});
    const History plain = add(ContentType::PlainText, "just words", {});

    openHistories(db, nullptr, countBeforeOpen(), historyIDs({ deletedFile, passwd, plain }), desktop, recordAlert());
    finishBackgroundWork();

    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].message, "Failed to Open");
    EXPECT_EQ(alerts[0].informativeText, "Files may have been deleted.");
    EXPECT_EQ(beforeOpenCount, 0);
    EXPECT_TRUE(desktop.openedURLs().isEmpty());

    openHistories(db, nullptr, countBeforeOpen(), {}, desktop, recordAlert());
    finishBackgroundWork();
    EXPECT_EQ(beforeOpenCount, 1) << "an empty selection only runs beforeOpen";
    EXPECT_EQ(alerts.size(), 1);
}

// Open is offered for every link history; one whose link is of a kind the program does not hand to the
// desktop is refused with that reason, not with the one for files.
TEST_F(HistoryCommandsTest, OpeningALinkOfAnotherKindSaysSo)
{
    // An ftp link alone is refused with the link-kind wording, and beforeOpen does not run. Next
    // to an https link it is skipped silently, and beforeOpen runs once for that second call.
    const History ftp = add(ContentType::URL, "ftp://example.com/file", {});
    const History web = add(ContentType::URL, "https://example.com/", {});

    openHistories(db, nullptr, countBeforeOpen(), { ftp.id }, desktop, recordAlert());
    finishBackgroundWork();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].message, "Failed to Open");
    EXPECT_EQ(alerts[0].informativeText,
        "Quorvane opens only web and mail links (http, https and mailto), and “ftp://example.com/file” is not one.");

    // With something else to open, that is opened and the refused link is passed over.
    openHistories(db, nullptr, countBeforeOpen(), { ftp.id, web.id }, desktop, recordAlert());
    finishBackgroundWork();
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(desktop.openedURLs(), QList<QUrl>({ QUrl("https://example.com/") }));
    EXPECT_EQ(beforeOpenCount, 1);
}

// Both file rows of one history are revealed in a single call, in row order; the link adds
// nothing. An empty selection and a link-only selection each raise an alert and run no beforeOpen.
TEST_F(HistoryCommandsTest, ShowInFinderRevealsStoredFilesOrAlerts)
{
    const QUrl a = makeFile("a.txt");
    const QUrl b = makeFile("b.txt");
    const History two = add(ContentType::File, "", { fileRow(a, 0), fileRow(b, 1) });
    const History link = add(ContentType::URL, "https://example.com", {});

    showInFinder(db, nullptr, countBeforeOpen(), { link, two }, desktop, recordAlert());
    finishBackgroundWork();
    EXPECT_EQ(desktop.revealed(), QList<QStringList>({ { a.toLocalFile(), b.toLocalFile() } }));
    EXPECT_EQ(beforeOpenCount, 1);

    for (const QList<History>& histories : { QList<History>(), QList<History>{ link } }) {
        showInFinder(db, nullptr, countBeforeOpen(), histories, desktop, recordAlert());
    }
    finishBackgroundWork();
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts[0].message, "Failed to Show In File Manager");
    EXPECT_EQ(alerts[1].informativeText, "Files may have been deleted.");
    EXPECT_EQ(beforeOpenCount, 1);
    EXPECT_EQ(desktop.revealed().size(), 1);
}

// openSourceURLs opens only the https source; the file: source and the empty one are skipped. It
// needs no finishBackgroundWork, so it opens before it returns.
TEST_F(HistoryCommandsTest, OpenSourceURLsOpensOnlyWebPages)
{
    History web = add(ContentType::PlainText, "", {});
    web.metadata.sourceURL = "https://example.com/page";
    History local = add(ContentType::PlainText, "", {});
    local.metadata.sourceURL = "file:///etc/passwd";
    const History none = add(ContentType::PlainText, "", {});

    openSourceURLs({ local, none, web }, desktop);
    EXPECT_EQ(desktop.openedURLs(), QList<QUrl>({ QUrl("https://example.com/page") }));
}

// The first share action mails the texts joined by a newline and attaches the stored file; the
// colour history adds nothing to the mail.
TEST_F(HistoryCommandsTest, TheShareMenuMailsTheTextsAndFilesReadOnAWorker)
{
    const QUrl file = makeFile("shared.txt");
    const History hello = add(ContentType::PlainText, "hello", { { text, "hello" } });
    const History link = add(ContentType::URL, "https://example.com", { { text, "https://example.com" } });
    const History stored = add(ContentType::File, "shared.txt", { fileRow(file) });
    const History colour = add(ContentType::Color, "#ff0000", { { text, "#ff0000" } });
    QObject context;
    std::unique_ptr<QMenu> menu;
    // menu is reset first, so a menu left over from an earlier load cannot pass the checks; it
    // must arrive only after finishBackgroundWork.
    const auto load = [&](const QList<History>& histories) {
        menu.reset();
        loadShareMenu(db, historyIDs(histories), Persistence::shared(), desktop, &context,
            [&](std::unique_ptr<QMenu> made) { menu = std::move(made); });
        EXPECT_FALSE(menu) << "the menu comes on a later turn of the event loop";
        finishBackgroundWork();
    };

    load({ hello, link, stored });
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->actions().first()->isEnabled());
    menu->actions().first()->trigger();
    ASSERT_EQ(desktop.emails().size(), 1);
    EXPECT_EQ(desktop.emails()[0].text, "hello\nhttps://example.com");
    EXPECT_EQ(desktop.emails()[0].files, QList<QUrl>({ file }));

    // A colour, and a history deleted before the read, share nothing.
    History gone = hello;
    // A fresh ID that is not in the database, so the read finds no history to share.
    gone.id = QUuid::createUuid();
    load({ colour, gone });
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->actions().first()->isEnabled());
}

// Checks the order in which selectInMainWindow switches the shown list and posts its request.
class SelectInMainWindowTest : public ::testing::Test {
protected:
    const SharedKey<QString> key = SharedKey<QString>::settings("selectedList", "History");
    // Each request, with the list the main window showed when it came.
    QList<std::pair<SelectionRequest, QString>> posted;

    // User folders and shared values are reset before each test, so the shown-list setting starts
    // from its default.
    void SetUp() override
    {
        TestSupport::resetUserFolders();
        SharedValueStore::shared().reset();
    }

    NotificationCenter window;
    // The connection is initialised after key, posted and window, which it uses. It stores each
    // request together with the value of the shown-list setting at the moment of delivery.
    QMetaObject::Connection connection
        = QObject::connect(&window, &NotificationCenter::shouldSelectHistory, [this](const SelectionRequest& request) {
              posted.append({ request, Shared<QString>(key).get() });
          });
};

// The request names the list of all histories and comes on the next turn of the event loop, after the window
// was switched to that list; no delay stands between them: the list waits for its rows itself.
TEST_F(SelectInMainWindowTest, SwitchesToAllHistoriesThenAsksForTheHistory)
{
    // Before processEvents, nothing has been posted and the setting is unchanged. After one turn,
    // the request names History and the setting already reads History, even when History was the
    // list shown.
    for (const QString& shown : { QStringLiteral("History"), QStringLiteral("Snippets"), QStringLiteral("Image") }) {
        SCOPED_TRACE(shown.toStdString());
        posted.clear();
        Shared<QString>(key).set(shown);
        const QUuid id = QUuid::createUuid();
        selectInMainWindow(window, id);
        EXPECT_TRUE(posted.isEmpty()) << "the request is a task, not a call";
        EXPECT_EQ(Shared<QString>(key).get(), shown);
        QCoreApplication::processEvents();
        ASSERT_EQ(posted.size(), 1);
        EXPECT_EQ(posted.first().first, (SelectionRequest{ QStringLiteral("History"), id }));
        EXPECT_EQ(posted.first().second, QStringLiteral("History"));
    }
}

// With a shown parent, the alert is a visible, window-modal warning with a single OK button and
// can be found as that window's child.
TEST(ActionAlertTest, ShowsAWarningWithoutBlockingModalToItsWindowOrTheApplication)
{
    QWidget window;
    window.show();
    showActionAlert(&window, "Failed to Open", "Files may have been deleted.");
    auto* sheet = window.findChild<QMessageBox*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->icon(), QMessageBox::Warning);
    EXPECT_EQ(sheet->text(), "Failed to Open");
    EXPECT_EQ(sheet->informativeText(), "Files may have been deleted.");
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    ASSERT_EQ(sheet->buttons().size(), 1);
    EXPECT_EQ(sheet->buttons().first()->text(), "OK");

    // A snippet's title, a link or a file name in either text is shown as written: no bold, no live link.
    showActionAlert(nullptr, "<b>Failed</b>", LiteralTextChecks::markupTitle);
    QMessageBox* free = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // The parentless alert is picked out from the top-level widgets.
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->parent() == nullptr) {
            free = box;
        }
    }
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(free->textFormat(), Qt::PlainText);
    int informativeLabels = 0;
    // Exactly one label shows the informative text; it is plain text and does not open links, just
    // like the box's main text.
    for (const QLabel* label : free->findChildren<QLabel*>()) {
        if (label->text() == LiteralTextChecks::markupTitle) {
            ++informativeLabels;
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            EXPECT_FALSE(label->openExternalLinks());
        }
    }
    EXPECT_EQ(informativeLabels, 1);
    EXPECT_EQ(free->informativeText(), LiteralTextChecks::markupTitle);
    QPointer<QMessageBox> closing(free);
    free->buttons().first()->click();
    // Clicking OK must close the alert and delete it, which the QPointer observes as null.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return closing.isNull(); })) << "a closed alert deletes itself";
    sheet->close();
}

// An alert shows at once, over the window that asked: the sheet of that window when it shows, whichever of its
// widgets asked; alone when the window does not show (closed, or minimised while the action read), where a sheet
// would wait for the window to come back.
TEST(ActionAlertTest, ShowsAtOnceOverTheWindowThatAskedOrAloneWhenThatWindowDoesNotShow)
{
    // Each case names who asks and whether the alert should appear as a sheet of the window or
    // stand alone as an application-modal box.
    enum class Asking { Window, WidgetInside, HiddenWindow, MinimisedWindow };
    struct Case {
        const char* name;
        Asking asking;
        bool sheet;
    };
    const Case cases[] = {
        { "the window", Asking::Window, true },
        { "a widget inside it", Asking::WidgetInside, true },
        { "a closed window", Asking::HiddenWindow, false },
        { "a minimised window", Asking::MinimisedWindow, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* inside = new QLabel(QStringLiteral("row"), &window);
        window.show();
        // The window is shown and exposed before it is closed or minimised, so each case starts
        // from a window that was on screen.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return window.windowHandle()->isExposed(); }));
        if (c.asking == Asking::HiddenWindow) {
            window.close();
        } else if (c.asking == Asking::MinimisedWindow) {
            window.showMinimized();
        }
        // Asked for from the label inside the window, the alert is still parented to the top-level
        // window.
        showActionAlert(c.asking == Asking::WidgetInside ? inside : &window, QStringLiteral("Failed to Open"), {});

        QMessageBox* alert = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->text() == "Failed to Open") {
                alert = box;
            }
        }
        ASSERT_NE(alert, nullptr);
        EXPECT_TRUE(alert->isVisible()) << "shown by the call itself";
        EXPECT_TRUE(TestSupport::waitUntil([&] { return alert->windowHandle()->isExposed(); }));
        EXPECT_EQ(alert->parentWidget(), c.sheet ? &window : nullptr);
        EXPECT_EQ(alert->windowModality(), c.sheet ? Qt::WindowModal : Qt::ApplicationModal);
        // The alert is deleted so that the next case's search cannot find a stale box with the
        // same text.
        delete alert;
    }
}
