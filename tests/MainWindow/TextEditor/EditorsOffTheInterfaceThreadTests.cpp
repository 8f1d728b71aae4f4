// The history editors over a database that counts the reads and writes asked for on the interface thread, and
// asset files that record the threads reading them: the rich-text editor reads as it opens, and either editor
// writes as it saves, on workers.
#include "MainWindow/TextEditor/EditorTestSupport.h"

#include "Core/BackgroundPool.h"
#include "MainWindow/RichTextEditor/RichTextEditorWindowController.h"
#include "MainWindow/RichTextEditor/RichTextView.h"
#include "MainWindow/TextEditor/TextEditorWindowController.h"
#include "RichText/RichTextRuns.h"
#include "RichText/RtfReader.h"
#include "Store/ActionsTestSupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>

#include <thread>

using namespace EditorTest;

namespace {

const QByteArray boldRtf = R"({\rtf1\ansi{\b bold} plain})";

// Holds the database's writer on a thread of its own until released, so that a save started meanwhile waits. It
// lets go after ten seconds anyway, so that a save that waits on the interface thread fails the test rather than
// hanging it.
class HeldWriter {
public:
    explicit HeldWriter(DatabaseWriter& database)
        : m_thread([this, &database] {
            database.write([this](Database&) {
                m_held.release();
                m_released.tryAcquire(1, 10'000);
            });
        })
    {
        m_held.acquire();
    }
    ~HeldWriter()
    {
        release();
        m_thread.join();
    }
    void release()
    {
        if (!m_wasReleased) {
            m_wasReleased = true;
            m_released.release();
        }
    }

private:
    QSemaphore m_held;
    QSemaphore m_released;
    bool m_wasReleased = false;
    std::thread m_thread;
};

class EditorsOffTheInterfaceThreadTest : public EditorFixture {
protected:
    std::shared_ptr<ActionsTest::RefusingDatabase> refusing = ActionsTest::RefusingDatabase::open();
    ActionsTest::GatedPersistence gated;

    EditorsOffTheInterfaceThreadTest()
    {
        db = refusing;
        assets = &gated;
    }
    // The workers use the gated files, which go before the fixture's own wait.
    ~EditorsOffTheInterfaceThreadTest() override { BackgroundPool::shared().waitForDone(); }

    static bool isReadOnly(const QWidget& view) { return view.property("readOnly").toBool(); }

    // The editor of the history's kind, open, with its text view, once it shows what it edits.
    std::pair<std::unique_ptr<EditorSheet>, QWidget*> openEditor(const History& history)
    {
        if (history.contentType != ContentType::RTF) {
            auto editor = std::make_unique<TextEditorWindowController>(services(), history);
            QWidget* view = editor->plainTextView();
            editor->open();
            return { std::move(editor), view };
        }
        auto editor = std::make_unique<RichTextEditorWindowController>(services(), history);
        QWidget* view = editor->richTextView();
        editor->open();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !isReadOnly(*view); }));
        return { std::move(editor), view };
    }
};

} // namespace

TEST_F(EditorsOffTheInterfaceThreadTest, TheRichTextEditorReadsItsRowsAndFileOnAWorkerShowingTheTitleMeanwhile)
{
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    ASSERT_TRUE(gated.saveAsset(boldRtf, name));
    const History history
        = addHistory(ContentType::RTF, QStringLiteral("bold plain"), { { ActionsTest::rtf, name.toUtf8() } });
    refusing->write([](Database& d) { d.execute(QStringLiteral("UPDATE pasteboardItems SET savedInFileSystem = 1")); });
    refusing->countReadsFromNow();
    gated.shut();

    RichTextEditorWindowController editor(services(), history);
    editor.open();
    const bool fileRead = gated.waitForRead();
    EXPECT_EQ(editor.richTextView()->toPlainText(), QStringLiteral("bold plain"));
    EXPECT_TRUE(editor.richTextView()->isReadOnly());
    EXPECT_FALSE(editor.saveButton()->isEnabled());
    EXPECT_FALSE(editor.noticeLabel()->isVisibleTo(&editor));
    gated.open();

    EXPECT_TRUE(fileRead);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !editor.richTextView()->isReadOnly(); }));
    EXPECT_EQ(runsOf(*editor.richTextView()->document()), runsOf(*RtfReader::read(boldRtf)));
    EXPECT_FALSE(editor.noticeLabel()->isVisibleTo(&editor));
    EXPECT_EQ(refusing->readsOnInterfaceThread(), 0);
    EXPECT_FALSE(gated.readOnMainThread());
}

TEST_F(EditorsOffTheInterfaceThreadTest, ARichTextWhoseRowsCannotBeReadIsNotEditable)
{
    const History history
        = addHistory(ContentType::RTF, QStringLiteral("bold plain"), { { ActionsTest::rtf, boldRtf } });
    refusing->refuseReads();

    RichTextEditorWindowController editor(services(), history);
    editor.open();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return editor.noticeLabel()->isVisibleTo(&editor); }));
    EXPECT_EQ(editor.noticeLabel()->text(),
        QStringLiteral("The rich text of this history cannot be read, so it cannot be edited here."));
    EXPECT_EQ(editor.richTextView()->toPlainText(), QStringLiteral("bold plain"));
    EXPECT_TRUE(editor.richTextView()->isReadOnly());
    EXPECT_FALSE(editor.save());
    EXPECT_EQ(refusing->readsOnInterfaceThread(), 0);
}

// While the write waits, the sheet waits with it: nothing closes it or changes the text it is saving.
TEST_F(EditorsOffTheInterfaceThreadTest, SavingEitherEditorWritesOnAWorkerWhileTheSheetWaits)
{
    struct Case {
        ContentType type;
        QString itemType;
        QByteArray data;
    };
    const Case cases[] = {
        { ContentType::PlainText, ActionsTest::text, "words" },
        { ContentType::RTF, ActionsTest::rtf, boldRtf },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemType.toStdString());
        const History history = addHistory(c.type, QStringLiteral("title"), { { c.itemType, c.data } });
        refusing->countReadsFromNow();
        const auto [editor, view] = openEditor(history);
        QTest::keyClicks(view, QStringLiteral("more "));
        ASSERT_TRUE(editor->saveButton()->isEnabled());
        {
            HeldWriter held(*refusing);
            QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
            QCoreApplication::processEvents();
            EXPECT_TRUE(editor->isVisible());
            EXPECT_FALSE(editor->saveButton()->isEnabled());
            EXPECT_FALSE(editor->cancelButton()->isEnabled());
            EXPECT_TRUE(isReadOnly(*view));
            QTest::keyClick(view, Qt::Key_Escape);
            EXPECT_TRUE(editor->isVisible());
        }
        ASSERT_TRUE(waitForSaveEnd(*editor));
        EXPECT_FALSE(editor->isVisible());
        EXPECT_TRUE(alerts.isEmpty());
        ASSERT_FALSE(replacements.isEmpty());
        EXPECT_EQ(replacements.last().first, history.id);
        EXPECT_EQ(refusing->readsOnInterfaceThread(), 0);
        EXPECT_EQ(refusing->writesOnInterfaceThread(), 0);
    }
}
