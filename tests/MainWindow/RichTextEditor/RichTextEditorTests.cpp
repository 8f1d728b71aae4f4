// The rich-text editor sheet and its text view.
#include "MainWindow/TextEditor/EditorTestSupport.h"

#include "Extensions/MetadataText.h"
#include "MainWindow/RichTextEditor/RichTextEditorWindowController.h"
#include "MainWindow/RichTextEditor/RichTextView.h"
#include "RichText/RichTextRuns.h"
#include "RichText/RtfReader.h"
#include "Store/History/HistoryMetadataText.h"
#include "Store/PasteboardItem/PasteboardItemConversion.h"
#include "Widgets/StyledTextLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace EditorTest;

namespace {

const QString text(PasteboardType::string);
const QString rtf(PasteboardType::rtf);

// Two paragraphs that use two fonts and sizes, bold, italic, underline, strike, a foreground and a
// background colour and a hyperlink field. Comparing runs against it covers each kind of character
// formatting the editor has to keep.
const QByteArray formattedRtf = R"({\rtf1\ansi\deff0{\fonttbl{\f0 Helvetica;}{\f1 Courier New;}}
{\colortbl;\red200\green10\blue20;\red0\green0\blue255;}
\f0\fs24 Plain {\b bold} {\i italic} {\ul under} {\strike struck}\par
{\f1\fs36 mono} {\cf1 red} {\cb2 blue} {\field{\*\fldinst HYPERLINK "https://example.test/"}{\fldrslt link}}
})";

// Fixture for the rich-text sheet on top of EditorFixture, which supplies services(), addHistory,
// histories, rowsOf, alerts and the save helpers used below.
class RichTextEditorTest : public EditorFixture {
protected:
    // The stored text reaches the editor asynchronously. The wait therefore ends on whichever
    // comes first: the view turning editable (the RTF was read) or the notice label showing (it
    // could not be). Unreadable text stays read-only, so waiting on editability alone would time
    // out in those cases.
    std::unique_ptr<RichTextEditorWindowController> open(const History& history)
    {
        auto editor = std::make_unique<RichTextEditorWindowController>(services(), history);
        editor->open();
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            return !editor->richTextView()->isReadOnly() || editor->noticeLabel()->isVisibleTo(editor.get());
        })) << "the stored rich text never arrived";
        return editor;
    }

    // Stores formattedRtf as an RTF history with two rows, the RTF and its plain text, and uses
    // the plain text as the title too. The dereference requires RtfReader to read formattedRtf.
    History addFormatted()
    {
        return addHistory(ContentType::RTF, *RtfReader::plainText(formattedRtf),
            { { rtf, formattedRtf }, { text, RtfReader::plainText(formattedRtf)->toUtf8() } });
    }

    // Types at the end of the text, as the user would.
    static void typeAtEnd(RichTextView* view, const QString& typed)
    {
        // The caret moves to the end first, so the keys append rather than landing wherever the
        // caret sat after loading.
        view->moveCursor(QTextCursor::End);
        QTest::keyClicks(view, typed);
    }
};

TEST_F(RichTextEditorTest, OpensOnTheStoredRichTextWithItsFormatting)
{
    const History history = addFormatted();
    const auto editor = open(history);
    const auto stored = RtfReader::read(formattedRtf);
    const QTextDocument& shown = *editor->richTextView()->document();
    // Runs pair each span of text with its character style, so equal runs mean every formatting
    // span survived loading.
    EXPECT_EQ(runsOf(shown), runsOf(*stored));
    // Two lines because formattedRtf has one \par between its paragraphs.
    EXPECT_EQ(editor->textInfoLabel()->text(), QStringLiteral("2 lines\u2002\u2022\u200249 characters"));
    // Nothing has changed yet, so Save starts disabled, and the loaded text is editable with no
    // notice.
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    EXPECT_FALSE(editor->richTextView()->isReadOnly());
    EXPECT_FALSE(editor->noticeLabel()->isVisibleTo(editor.get()));
    // Every label in the sheet is checked; none reads "Edit".
    for (const QLabel* label : editor->findChildren<QLabel*>()) {
        EXPECT_NE(label->text(), QStringLiteral("Edit")); // no heading
    }
}

// A word processor offers a paragraph it copies as its text and as RTF that ends the paragraph with a mark. The mark
// ends the paragraph and is no character of it: the sheet counts the characters the history's row counts, and saving
// without a change of text adds no line break to the history.
TEST_F(RichTextEditorTest, CountsWhatTheRowCountsAndAddsNoLineWhenSaved)
{
    // The paragraph is 37 characters: Quarterly 9, figures 7, rose 4, in 2, each 4, region 6, plus
    // 5 spaces.
    const QString paragraph = QStringLiteral("Quarterly figures rose in each region");
    // The RTF ends its only paragraph with \par and is followed by a NUL byte. Neither may count
    // as a character or come back as a line break after saving.
    const QByteArray copied = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\n"
                              "\\pard\\plain \\f0\\fs24 Quarterly figures rose in {\\b each} region\n"
                              "\\par }"
        + QByteArray(1, '\0');
    const History history = addHistory(ContentType::RTF, paragraph, { { text, paragraph.toUtf8() }, { rtf, copied } });
    // The history row's count text, which the sheet's label must end with.
    const std::optional<StyledText> rowCount = metadataText(history);
    ASSERT_TRUE(rowCount);
    EXPECT_EQ(rowCount->plainText(), QStringLiteral("37 characters"));

    const auto editor = open(history);
    RichTextView* view = editor->richTextView();
    // The label matches the count for the bare paragraph, so the closing \par added nothing.
    EXPECT_EQ(editor->textInfoLabel()->text(), lineAndCharacterCountText(paragraph).plainText());
    EXPECT_TRUE(editor->textInfoLabel()->text().endsWith(rowCount->plainText()));

    // Typing and then deleting one character leaves the text as loaded but enables Save. That
    // forces a save with no change of text.
    typeAtEnd(view, QStringLiteral("!"));
    QTest::keyClick(view, Qt::Key_Backspace);
    ASSERT_TRUE(editor->saveButton()->isEnabled());
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForSaveEnd(*editor));
    const QList<History> stored = histories();
    ASSERT_EQ(stored.size(), 1);
    // The saved title equals the paragraph exactly, with no trailing line break.
    EXPECT_EQ(stored[0].title, paragraph);
}

// Alt+S before the first change finds Save disabled; neither it nor another Alt chord types its letter.
TEST_F(RichTextEditorTest, AnAltChordTypesNothing)
{
    const auto editor = open(addFormatted());
    RichTextView* view = editor->richTextView();
    const QString shown = view->toPlainText();
    // Each chord includes Alt, with and without Shift, and with a letter other than S. None may
    // insert its letter, and Save stays disabled because nothing changed.
    for (const QKeyCombination chord : { Qt::ALT | Qt::Key_S, Qt::ALT | Qt::SHIFT | Qt::Key_S, Qt::ALT | Qt::Key_Q }) {
        QTest::keyClick(view, chord.key(), chord.keyboardModifiers());
        EXPECT_EQ(view->toPlainText(), shown) << QKeySequence(chord).toString().toStdString();
        EXPECT_FALSE(editor->saveButton()->isEnabled());
    }
    // Plain "s" still types, showing the checks above did not swallow the key itself.
    typeAtEnd(view, QStringLiteral("s"));
    EXPECT_EQ(view->toPlainText(), shown + u's') << "plain typing goes on";
}

TEST_F(RichTextEditorTest, RichTextKeptInAnAssetFileOpensToo)
{
    // The asset's file name is an uppercase UUID. The RTF row then holds this name instead of the
    // RTF bytes.
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    ASSERT_TRUE(persistence.saveAsset(formattedRtf, name));
    const History history = addHistory(ContentType::RTF, QStringLiteral("title"), { { rtf, name.toUtf8() } });
    // Marks every pasteboard row as kept in the file system, so the editor must load the RTF from
    // the named asset rather than the row's bytes.
    db->write([&](Database& d) { d.execute(QStringLiteral("UPDATE pasteboardItems SET savedInFileSystem = 1")); });
    const auto editor = open(history);
    EXPECT_EQ(runsOf(*editor->richTextView()->document()), runsOf(*RtfReader::read(formattedRtf)));
    EXPECT_FALSE(editor->richTextView()->isReadOnly());
}

TEST_F(RichTextEditorTest, SavingKeepsTheFormattingAndStoresOnlyRtf)
{
    const History history = addFormatted();
    const auto editor = open(history);
    RichTextView* view = editor->richTextView();
    typeAtEnd(view, QStringLiteral(" more"));
    ASSERT_TRUE(editor->saveButton()->isEnabled());
    // Captured before saving, so the stored RTF can be compared with exactly what the view held.
    const std::vector<RichTextRun> edited = runsOf(*view->document());
    const QString plain = view->document()->toPlainText();
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);

    ASSERT_TRUE(waitForSaveEnd(*editor));
    // A successful save closes the sheet without any alert.
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(alerts.isEmpty());
    const QList<History> stored = histories();
    ASSERT_EQ(stored.size(), 1);
    // One history remains, and its id differs from the original's. The save stores a new history
    // in place of the old one.
    EXPECT_NE(stored[0].id, history.id);
    EXPECT_EQ(stored[0].title, plain);
    EXPECT_EQ(stored[0].contentType, ContentType::RTF);
    const QList<PasteboardItem> rows = rowsOf(stored[0].id);
    // Only an RTF row is stored, although the original history had both an RTF and a plain-text
    // row.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].type, rtf);
    // Reads the stored RTF back through the same conversion the app uses, passing persistence for
    // rows kept as files.
    const auto readBack = rtfAttributedString(rows, persistence);
    ASSERT_TRUE(readBack);
    EXPECT_EQ(runsOf(*readBack), edited);
}

TEST_F(RichTextEditorTest, UnreadableRichTextIsShownAsTheTitleAndCannotBeSaved)
{
    // Each case is a history titled "formatted once" whose rows give no readable RTF: no rows,
    // only plain text, or an RTF row holding HTML.
    struct Case {
        const char* name;
        QList<std::pair<QString, QByteArray>> rows;
    };
    const Case cases[] = {
        { "no rows", {} },
        { "no rich text", { { text, "formatted once" } } },
        { "not rtf", { { rtf, "<b>formatted once</b>" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const History history = addHistory(ContentType::RTF, QStringLiteral("formatted once"), c.rows);
        const auto editor = open(history);
        RichTextView* view = editor->richTextView();
        // With no readable RTF, the view shows the history's title, read-only, with the notice
        // visible.
        EXPECT_EQ(view->toPlainText(), QStringLiteral("formatted once"));
        EXPECT_TRUE(view->isReadOnly());
        EXPECT_TRUE(editor->noticeLabel()->isVisibleTo(editor.get()));
        // Even text set from code must not enable Save. save() refuses and the sheet stays open.
        view->setPlainText(QStringLiteral("changed anyway"));
        EXPECT_FALSE(editor->saveButton()->isEnabled());
        EXPECT_FALSE(editor->save());
        EXPECT_TRUE(editor->isVisible());
        const QList<PasteboardItem> rows = rowsOf(history.id);
        // The history's rows are left exactly as stored.
        EXPECT_EQ(rows.size(), c.rows.size());
        // Each case deletes its history, so the next case's histories start empty.
        db->write([&](Database& d) { deleteHistories(d, { history }); });
    }
}

TEST_F(RichTextEditorTest, TextWithoutAnRtfFormIsNotSaved)
{
    const History history = addFormatted();
    const auto editor = open(history);
    RichTextView* view = editor->richTextView();
    view->selectAll();
    // A 4×4 red image replaces the whole selected text.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    view->textCursor().insertImage(image); // only an image is left, which RTF here cannot carry
    ASSERT_TRUE(editor->saveButton()->isEnabled());
    // save() fails at once, before any write. The result is one "Failed to Save" alert with the
    // sheet still open, and the original history keeps both of its rows.
    EXPECT_FALSE(editor->save());

    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].message, QStringLiteral("Failed to Save"));
    EXPECT_TRUE(editor->isVisible());
    const QList<History> stored = histories();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].id, history.id);
    EXPECT_EQ(rowsOf(history.id).size(), 2);
}

TEST_F(RichTextEditorTest, AFailedWriteKeepsTheSheetOpen)
{
    const History history = addFormatted();
    // From here inserts fail, so the save's write fails after it has started.
    failInserts();
    const auto editor = open(history);
    typeAtEnd(editor->richTextView(), QStringLiteral("!"));
    EXPECT_TRUE(editor->save()); // the write starts, and fails
    ASSERT_TRUE(waitForSaveEnd(*editor));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].message, QStringLiteral("Failed to Save"));
    // After the failed write the sheet stays open and editable with Save enabled, so the user can
    // try again. Nothing is added or removed.
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    EXPECT_FALSE(editor->richTextView()->isReadOnly());
    EXPECT_EQ(histories().size(), 1);
    EXPECT_EQ(rowsOf(history.id).size(), 2);
}

TEST_F(RichTextEditorTest, PastedTextKeepsRtfFormattingButNeverReadsHtml)
{
    const History history = addHistory(ContentType::RTF, QStringLiteral("x"), { { rtf, "{\\rtf1 x}" } });
    const auto editor = open(history);
    RichTextView* view = editor->richTextView();

    // QClipboard takes ownership of each QMimeData given to setMimeData, so neither is deleted
    // here.
    auto* html = new QMimeData;
    // HTML holding bold and an image. The paste must insert only the plain text "html", without
    // the bold or the image.
    html->setHtml(QStringLiteral("<b>html</b><img src=\"file:///etc/hostname\">"));
    html->setText(QStringLiteral("html"));
    QApplication::clipboard()->setMimeData(html);
    view->moveCursor(QTextCursor::End);
    view->paste();

    auto* rich = new QMimeData;
    // RTF followed by a NUL byte. The paste must read it as bold "bold".
    rich->setData(QStringLiteral("text/rtf"), QByteArray("{\\rtf1 {\\b bold}}") + '\0');
    rich->setText(QStringLiteral("bold"));
    QApplication::clipboard()->setMimeData(rich);
    view->paste();

    // Expects the unformatted "xhtml" (the loaded x plus the pasted html) first and the bold
    // "bold" last.
    const std::vector<RichTextRun> runs = runsOf(*view->document());
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(view->toPlainText(), QStringLiteral("xhtmlbold"));
    EXPECT_FALSE(runs.front().style.bold); // "xhtml": the HTML's bold was not read
    EXPECT_EQ(runs.front().text, QStringLiteral("xhtml"));
    EXPECT_TRUE(runs.back().style.bold);
    EXPECT_EQ(runs.back().text, QStringLiteral("bold"));

    // What the view copies carries RTF that reads back with the formatting.
    view->selectAll();
    // Copying replaces the clipboard's data, and the formats it offers are checked next.
    view->copy();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied->hasFormat(QStringLiteral("text/rtf")));
    const auto readBack = RtfReader::read(copied->data(QStringLiteral("text/rtf")));
    ASSERT_TRUE(readBack);
    EXPECT_EQ(runsOf(*readBack).back().text, QStringLiteral("bold"));
    EXPECT_TRUE(runsOf(*readBack).back().style.bold);
}

TEST_F(RichTextEditorTest, CtrlBIAndUSwitchTheSelectionsFormatting)
{
    const History history = addHistory(ContentType::RTF, QStringLiteral("word"), { { rtf, "{\\rtf1 word}" } });
    const auto editor = open(history);
    RichTextView* view = editor->richTextView();
    // Shortcuts reach the view only once the sheet is active and the view has focus, so the test
    // waits for activation first.
    editor->activateWindow();
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    view->selectAll();
    QTest::keyClick(view, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_U, Qt::ControlModifier);
    RtfCharStyle style = runsOf(*view->document()).front().style;
    EXPECT_TRUE(style.bold);
    EXPECT_TRUE(style.italic);
    EXPECT_TRUE(style.underline);
    EXPECT_TRUE(editor->saveButton()->isEnabled()); // a change of formatting is a change

    // A second Ctrl+B switches bold off and leaves italic as it was.
    QTest::keyClick(view, Qt::Key_B, Qt::ControlModifier);
    style = runsOf(*view->document()).front().style;
    EXPECT_FALSE(style.bold);
    EXPECT_TRUE(style.italic);
}

} // namespace
