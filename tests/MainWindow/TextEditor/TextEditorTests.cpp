// The plain-text editor sheet and the frame it shares with the rich-text editor.
#include "MainWindow/TextEditor/EditorTestSupport.h"

#include "Extensions/MetadataText.h"
#include "MainWindow/TextEditor/TextEditorWindowController.h"
#include "Widgets/StyledTextLabel.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace EditorTest;

namespace {

const QString text(PasteboardType::string);

class TextEditorTest : public EditorFixture {
protected:
    std::unique_ptr<TextEditorWindowController> open(const History& history)
    {
        auto editor = std::make_unique<TextEditorWindowController>(services(), history);
        editor->open();
        return editor;
    }
};

// The sheet opens on the history's title rather than on a stored row, and Save stays disabled
// until the text changes. For the title "a\nb" the label reads 2 lines and 3 characters, because
// the LF itself counts as a character.
TEST_F(TextEditorTest, OpensOnTheTitleWithItsCountAndSaveDisabled)
{
    const History history = addHistory(ContentType::PlainText, QStringLiteral("a\nb"), { { text, "a\nb" } });
    const auto editor = open(history);
    EXPECT_EQ(editor->plainTextView()->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(editor->textInfoLabel()->text(), QStringLiteral("2 lines\u2002\u2022\u20023 characters"));
    // The "&" marks S as the button's mnemonic, which is why the trailing comment names Alt+S.
    EXPECT_EQ(editor->saveButton()->text(), QStringLiteral("&Save")); // Alt+S
    EXPECT_EQ(editor->cancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    EXPECT_EQ(editor->windowModality(), Qt::WindowModal);
    // The controller has no accessor for the heading, so every child label is searched. Checking
    // visibility to the editor skips any hidden label that happens to hold the same text.
    bool hasHeading = false;
    for (const QLabel* label : editor->findChildren<QLabel*>()) {
        hasHeading = hasHeading || (label->isVisibleTo(editor.get()) && label->text() == QStringLiteral("Edit"));
    }
    EXPECT_TRUE(hasHeading);
}

// Alt+S before the first change finds Save disabled; neither it nor another Alt chord types its letter.
TEST_F(TextEditorTest, AnAltChordTypesNothing)
{
    const History history = addHistory(ContentType::PlainText, QStringLiteral("kept"), { { text, "kept" } });
    const auto editor = open(history);
    QPlainTextEdit* view = editor->plainTextView();
    // Each chord is clicked on the text view itself. After every chord, both the text and the
    // disabled Save button are checked again. Alt+Shift+S covers the shifted form of the mnemonic,
    // and Alt+Q covers a letter that no button claims.
    for (const QKeyCombination chord : { Qt::ALT | Qt::Key_S, Qt::ALT | Qt::SHIFT | Qt::Key_S, Qt::ALT | Qt::Key_Q }) {
        QTest::keyClick(view, chord.key(), chord.keyboardModifiers());
        EXPECT_EQ(view->toPlainText(), QStringLiteral("kept")) << QKeySequence(chord).toString().toStdString();
        EXPECT_FALSE(editor->saveButton()->isEnabled());
    }
    // The cursor is still at the start, so the typed "s" lands before "kept". Typing this plain
    // key shows the checks above did not pass merely because the view ignored every key.
    QTest::keyClicks(view, QStringLiteral("s"));
    EXPECT_EQ(view->toPlainText(), QStringLiteral("skept")) << "plain typing goes on";
}

// The count of a text with other line breaks than LF: every break is one, as the rows show them, so the count
// the sheet opens with is the one typing keeps (the text view holds each break as an LF).
TEST_F(TextEditorTest, EveryKindOfLineBreakCountsOnceAsTheTextIsOpenedAndEdited)
{
    // Take "a\r\nb\r\nc\r\nd": it counts 4 lines and 7 characters, which are the four letters plus
    // three breaks. Each CRLF counts as a single character, as it does once the view holds it as
    // an LF.
    const struct {
        const char* name;
        QString title;
        int lines;
        int characters;
    } cases[] = {
        { "carriage return and line feed", QStringLiteral("a\r\nb\r\nc\r\nd"), 4, 7 },
        { "lone carriage return", QStringLiteral("a\rb\rc"), 3, 5 },
        { "line separator", QStringLiteral("a\u2028b"), 2, 3 },
        { "paragraph separator", QStringLiteral("a\u2029b"), 2, 3 },
    };
    for (const auto& [name, title, lines, characters] : cases) {
        SCOPED_TRACE(name);
        const History history = addHistory(ContentType::PlainText, title, { { text, title.toUtf8() } });
        const auto editor = open(history);
        // This builds the expected label from the two counts, in the same format the opening test
        // checks literally.
        const auto count = [](int lineCount, int characterCount) {
            return QStringLiteral("%1 lines\u2002\u2022\u2002%2 characters").arg(lineCount).arg(characterCount);
        };
        EXPECT_EQ(editor->textInfoLabel()->text(), count(lines, characters));
        QPlainTextEdit* view = editor->plainTextView();
        // Typing at the very end adds one character to the last line without adding a line. So
        // after the edit only the character count grows by one.
        view->moveCursor(QTextCursor::End);
        QTest::keyClicks(view, QStringLiteral("e"));
        EXPECT_EQ(editor->textInfoLabel()->text(), count(lines, characters + 1));
    }
}

TEST_F(TextEditorTest, SaveAndTheCountFollowTheText)
{
    const History history = addHistory(ContentType::PlainText, QStringLiteral("ab"), { { text, "ab" } });
    const auto editor = open(history);
    QPlainTextEdit* view = editor->plainTextView();
    view->moveCursor(QTextCursor::End);
    QTest::keyClicks(view, QStringLiteral("c"));
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    // The expected label comes from lineAndCharacterCountText, so this check follows that
    // function's format instead of repeating it.
    EXPECT_EQ(editor->textInfoLabel()->text(), lineAndCharacterCountText(QStringLiteral("abc")).plainText());
    // Return is a line break in the text, not Save.
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(view->toPlainText(), QStringLiteral("abc\n"));
    // Nor does Return save from a button.
    QTest::keyClick(editor->cancelButton(), Qt::Key_Return);
    EXPECT_TRUE(editor->isVisible());
    // The stored title is still "ab", which shows neither Return nor Cancel wrote anything to the
    // store.
    EXPECT_EQ(histories().first().title, QStringLiteral("ab"));
    // An emptied text cannot be saved.
    view->selectAll();
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    // An empty text still gets a label, namely whatever lineAndCharacterCountText gives for an
    // empty string.
    EXPECT_EQ(editor->textInfoLabel()->text(), lineAndCharacterCountText(QString()).plainText());
}

// A URL history with two rows, a text row and a URL row, shows which rows a save keeps.
TEST_F(TextEditorTest, SaveReplacesTheHistoryAndClosesTheSheet)
{
    const History history = addHistory(ContentType::URL, QStringLiteral("https://a.test"),
        { { text, "https://a.test" }, { QString(PasteboardType::url), "https://a.test" } });
    const auto editor = open(history);
    editor->plainTextView()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor->plainTextView(), QStringLiteral("/b"));
    // The spy is attached before the click, so the accepted signal emitted when the save completes
    // is counted.
    QSignalSpy accepted(editor.get(), &QDialog::accepted);
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);

    // The save completes asynchronously, so the checks below only run once waitForSaveEnd reports
    // that it has ended.
    ASSERT_TRUE(waitForSaveEnd(*editor));
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_FALSE(editor->isVisible());
    const QList<History> stored = histories();
    ASSERT_EQ(stored.size(), 1);
    // The save replaces the history rather than updating it. The new history gets a new id, keeps
    // the URL content type, and holds a single text row with the edited text; the URL row is not
    // written again.
    EXPECT_NE(stored[0].id, history.id);
    EXPECT_EQ(stored[0].title, QStringLiteral("https://a.test/b"));
    EXPECT_EQ(stored[0].contentType, ContentType::URL);
    const QList<PasteboardItem> rows = rowsOf(stored[0].id);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].type, text);
    EXPECT_EQ(rows[0].data, QByteArray("https://a.test/b"));
    EXPECT_TRUE(alerts.isEmpty());
    // The replacement is reported once, as the pair of old id and new id.
    EXPECT_EQ(replacements, (QList<std::pair<QUuid, QUuid>>{ { history.id, stored[0].id } }));
}

TEST_F(TextEditorTest, CancelAndEscapeCloseWithoutWriting)
{
    const History history = addHistory(ContentType::PlainText, QStringLiteral("keep"), { { text, "keep" } });
    // Both ways of closing run against the same stored history, and each iteration opens a fresh
    // editor. The streamed bool tells which way failed.
    for (const bool escape : { false, true }) {
        const auto editor = open(history);
        QTest::keyClicks(editor->plainTextView(), QStringLiteral("changed "));
        QSignalSpy rejected(editor.get(), &QDialog::rejected);
        if (escape) {
            QTest::keyClick(editor->plainTextView(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
        }
        EXPECT_EQ(rejected.count(), 1) << escape;
        EXPECT_FALSE(editor->isVisible());
        const QList<History> stored = histories();
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored[0].id, history.id);
        EXPECT_EQ(stored[0].title, QStringLiteral("keep"));
    }
}

TEST_F(TextEditorTest, AFailedSaveKeepsTheSheetOpenWithTheEditedText)
{
    const History history = addHistory(ContentType::PlainText, QStringLiteral("keep"), { { text, "keep" } });
    // failInserts makes the store's inserts fail, so the save ends with an alert instead of a
    // replacement.
    failInserts();
    const auto editor = open(history);
    QTest::keyClicks(editor->plainTextView(), QStringLiteral("edited "));
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);

    ASSERT_TRUE(waitForSaveEnd(*editor));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].message, QStringLiteral("Failed to Save"));
    EXPECT_TRUE(replacements.isEmpty());
    EXPECT_TRUE(editor->isVisible());
    // The cursor started at the front, so the typed text sits before "keep". After the failure the
    // sheet is still editable, and Save still accepts another try.
    EXPECT_EQ(editor->plainTextView()->toPlainText(), QStringLiteral("edited keep"));
    EXPECT_TRUE(editor->saveButton()->isEnabled()); // the user may try again
    EXPECT_TRUE(editor->cancelButton()->isEnabled());
    EXPECT_FALSE(editor->plainTextView()->isReadOnly());
    const QList<History> stored = histories();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].id, history.id);
    // The original history and its single row are left as they were.
    EXPECT_EQ(rowsOf(history.id).size(), 1);
}

} // namespace
