// The sheet that creates or renames a folder, and the form it is laid out with.
#include "Store/StoreTestSupport.h"

#include "Database/Database.h"
#include "LiteralTextChecks.h"
#include "MainWindow/Folder/ActionForm.h"
#include "MainWindow/Folder/FolderWindowController.h"
#include "MainWindow/Folder/FormActions.h"
#include "Store/Folder/Folder.h"
#include "Store/Folder/FolderActions.h"
#include "Store/RecordQueries.h"
#include "TestClock.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

// One call to the alert callback, holding the message and informative text the sheet passed.
struct Alert {
    QString message;
    QString informativeText;
};

class FolderSheetTest : public ::testing::Test {
protected:
    TestClock clock;
    std::shared_ptr<DatabaseQueue> db = makeTestDatabase();
    QList<Alert> alerts;
    QWidget mainWindow;

    // nullopt opens a create sheet and a folder opens a rename sheet. Alerts are appended to
    // alerts, and the caller owns the shown sheet.
    std::unique_ptr<FolderWindowController> open(std::optional<Folder> folder)
    {
        auto sheet = std::make_unique<FolderWindowController>(
            db, std::move(folder), &mainWindow, [this](QWidget*, const QString& message, const QString& informative) {
                alerts.append({ message, informative });
            });
        sheet->show();
        return sheet;
    }

    // Reads folders back from the database in folderOrdering() order, which the index checks rely
    // on.
    QList<Folder> folders()
    {
        return db->read(
            [](Database& d) { return fetchAll<Folder>(d, Request(Folder::table()).order({ folderOrdering() })); });
    }
};

// Return does nothing while the empty title keeps Save disabled. " Work " is then stored with its
// spaces, at index 1 after "First", with no parent.
TEST_F(FolderSheetTest, ANewFolderIsSavedAsTypedAfterTheOthersOnceItHasATitle)
{
    db->write([](Database& d) { createFolder(d, QStringLiteral("First")); });
    auto sheet = open(std::nullopt);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("New Folder"));
    EXPECT_EQ(sheet->form()->titleLabel()->text(), QStringLiteral("New Folder"));
    EXPECT_FALSE(sheet->form()->subtitleLabel());
    EXPECT_EQ(sheet->form()->width(), 420);
    QPushButton* save = sheet->formActions()->defaultButton();
    EXPECT_FALSE(save->isEnabled());
    QTest::keyClick(sheet->titleField(), Qt::Key_Return); // a disabled Save ignores Return
    EXPECT_EQ(folders().size(), 1);

    QTest::keyClicks(sheet->titleField(), QStringLiteral(" Work "));
    EXPECT_TRUE(save->isEnabled());
    QTest::keyClick(sheet->titleField(), Qt::Key_Return);
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    const QList<Folder> stored = folders();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].title, QStringLiteral(" Work "));
    EXPECT_EQ(stored[1].index, 1);
    EXPECT_EQ(stored[1].parentID, std::nullopt);
}

TEST_F(FolderSheetTest, RenamingStartsFromTheTitleAndChangesOnlyTheTitleAndUpdatedAt)
{
    const QUuid id = db->write([](Database& d) { return createFolder(d, QStringLiteral("Old")); });
    const Folder before = *db->read([&](Database& d) { return fetchFolder(d, id); });
    // The 30 s pass before the sheet opens, so updatedAt can equal the clock's time only if the
    // save wrote it.
    clock.advance(std::chrono::seconds(30));
    auto sheet = open(before);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Old"));
    EXPECT_EQ(sheet->formTitle(), QStringLiteral("Rename Folder “Old”"));
    EXPECT_EQ(sheet->titleField()->text(), QStringLiteral("Old"));
    sheet->titleField()->setText(QStringLiteral("<b>New</b>"));
    EXPECT_TRUE(sheet->saveFolder());
    const Folder after = folders().first();
    EXPECT_EQ(after.title, QStringLiteral("<b>New</b>"));
    EXPECT_EQ(after.index, before.index);
    EXPECT_EQ(after.createdAt, before.createdAt);
    EXPECT_EQ(after.updatedAt, clock.currentTime());
}

TEST_F(FolderSheetTest, TheWindowTitleHeadingAndTooltipShowTheFolderTitleAsWritten)
{
    // Both titles hold characters that Qt window titles or labels can treat specially. Each must
    // appear exactly as written.
    for (const QString& title : { QStringLiteral("Drafts [*] & notes"), LiteralTextChecks::markupTitle }) {
        SCOPED_TRACE(title.toStdString());
        const QUuid id = db->write([&](Database& d) { return createFolder(d, title); });
        auto sheet = open(*db->read([&](Database& d) { return fetchFolder(d, id); }));
        ASSERT_TRUE(sheet->windowHandle());
        EXPECT_EQ(sheet->windowHandle()->title(), title);
        const QString heading = QStringLiteral("Rename Folder “%1”").arg(title);
        EXPECT_EQ(sheet->form()->titleLabel()->textFormat(), Qt::PlainText);
        // The label's text format does not govern its tooltip, so the tooltip is judged as Qt's
        // automatic format would show it.
        EXPECT_EQ(LiteralTextChecks::shownAsAutoText(sheet->form()->titleLabel()->toolTip()), heading);
    }
}

TEST_F(FolderSheetTest, CancelAndEscapeWriteNothing)
{
    // Both ways out reject and hide the sheet, and neither stores a folder.
    for (const bool escape : { false, true }) {
        auto sheet = open(std::nullopt);
        sheet->titleField()->setText(QStringLiteral("Unsaved"));
        if (escape) {
            QTest::keyClick(sheet->titleField(), Qt::Key_Escape);
        } else {
            sheet->formActions()->cancelButton()->click();
        }
        EXPECT_EQ(sheet->result(), QDialog::Rejected);
        EXPECT_FALSE(sheet->isVisible());
    }
    EXPECT_TRUE(folders().isEmpty());
}

TEST_F(FolderSheetTest, AFailedSaveIsShownAndTheSheetStaysOpenWithTheTitle)
{
    // Renaming the folders table makes the insert fail, so exactly one alert names the table and
    // the sheet stays open with the typed title.
    db->write([](Database& d) { d.execute(QStringLiteral("ALTER TABLE folders RENAME TO retired_folders")); });
    auto sheet = open(std::nullopt);
    sheet->titleField()->setText(QStringLiteral("Work"));
    EXPECT_FALSE(sheet->saveFolder());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].message.contains(QStringLiteral("folders"))) << alerts[0].message.toStdString();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->titleField()->text(), QStringLiteral("Work"));
}

TEST(ActionForm, ATitleLongerThanTheFormStaysOnOneLine)
{
    // A 200-letter title in a 420-wide form is elided with "…" into at most 380 pixels, and the
    // subtitle is plain text.
    ActionForm form(420, QString(200, QLatin1Char('W')), QStringLiteral("sub"));
    form.show();
    EXPECT_EQ(form.width(), 420);
    EXPECT_TRUE(form.titleLabel()->text().endsWith(QStringLiteral("…")));
    EXPECT_LE(form.titleLabel()->width(), 380);
    ASSERT_TRUE(form.subtitleLabel());
    EXPECT_EQ(form.subtitleLabel()->textFormat(), Qt::PlainText);
}

} // namespace
