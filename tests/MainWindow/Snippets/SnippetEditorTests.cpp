// The snippet editor: what it shows for the selection, what it writes and when, and the abbreviation rules.
#include "MainWindow/Snippets/SnippetsTestSupport.h"

#include "MainWindow/Snippets/Detail/SnippetsDetailViewController.h"
#include "RichText/RtfReader.h"
#include "Store/Snippet/SnippetKeys.h"
#include "Widgets/StyledTextLabel.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace SnippetsTest;

class SnippetEditorTest : public SnippetsFixture {
protected:
    std::unique_ptr<SnippetsDetailViewController> editor;

    SnippetsDetailViewController& make()
    {
        editor = std::make_unique<SnippetsDetailViewController>(db, recordAlert());
        return *editor;
    }

    static void publish(const QList<Snippet>& snippets) { Shared<QList<Snippet>>(currentSnippetsKey).set(snippets); }

    // Shows a new snippet of `text`, puts the cursor at `cursor`, edits as `edit` does and ends the editing by
    // publishing `other`; returns the snippet as it was before and the text the view showed after the edit.
    std::pair<Snippet, QString> editNewSnippet(
        const QString& text, int cursor, const std::function<void(QTextEdit&)>& edit, const Snippet& other)
    {
        const Snippet snippet = addSnippet(QStringLiteral("t"), text, 100);
        publish({ snippet });
        QTextEdit& view = *editor->textView();
        view.setFocus();
        QTextCursor moved = view.textCursor();
        moved.setPosition(cursor);
        view.setTextCursor(moved);
        edit(view);
        const QString shown = view.document()->toRawText();
        editor->titleField()->setFocus(); // the text view ends editing
        publish({ other });
        return { snippet, shown };
    }

    // Ends editing of a field as Return does.
    static void pressReturn(QLineEdit* field)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
    }
};

TEST_F(SnippetEditorTest, ShowsNoSelectionTheNumberSelectedOrTheOneSnippet)
{
    const Snippet first = addSnippet(
        QStringLiteral("<i>First</i>"), QStringLiteral("hello\nworld"), 0, std::nullopt, QStringLiteral("hw"));
    make();
    EXPECT_EQ(editor->currentTab(), 0);
    EXPECT_EQ(editor->noSelectionLabel()->text(), QStringLiteral("No Selection"));
    EXPECT_EQ(editor->noSelectionLabel()->textFormat(), Qt::PlainText);
    publish({ first, first, first });
    EXPECT_EQ(editor->noSelectionLabel()->text(), QStringLiteral("3 Snippets Selected"));

    publish({ first });
    EXPECT_EQ(editor->currentTab(), 1);
    EXPECT_EQ(editor->titleField()->text(), QStringLiteral("<i>First</i>"));
    EXPECT_EQ(editor->abbreviationField()->text(), QStringLiteral("hw")); // shown as stored
    EXPECT_EQ(editor->textView()->toPlainText(), QStringLiteral("hello\nworld"));
    EXPECT_EQ(editor->contentLengthLabel()->text(),
        QStringLiteral("2 lines\u2002•\u2002"
                       "11 characters"));
    EXPECT_EQ(editor->contentTypeButton()->currentText(), QStringLiteral("Plain Text"));
    // The kind is shown, not changed.
    EXPECT_FALSE(editor->contentTypeButton()->isEnabled());

    editor->textView()->clear();
    EXPECT_EQ(editor->contentLengthLabel()->text(),
        QStringLiteral("1 line\u2002•\u2002"
                       "0 characters"));
}

TEST_F(SnippetEditorTest, EndingAnEditWritesOnlyWhatChangedWithTheTitleTrimmed)
{
    const Snippet snippet = addSnippet(QStringLiteral("Title"), QStringLiteral("text"), 100);
    make();
    publish({ snippet });
    pressReturn(editor->titleField());
    EXPECT_EQ(stored(snippet.id)->updatedAt, snippet.updatedAt); // nothing changed, nothing written

    editor->titleField()->setText(QStringLiteral("  New title \n"));
    pressReturn(editor->titleField());
    const Snippet after = *stored(snippet.id);
    EXPECT_EQ(after.title, QStringLiteral("New title"));
    EXPECT_EQ(after.updatedAt, clock.currentTime());
    EXPECT_EQ(after.content, QStringLiteral("text"));

    editor->titleField()->setText(QStringLiteral("   "));
    pressReturn(editor->titleField());
    EXPECT_EQ(stored(snippet.id)->title, QString());
}

TEST_F(SnippetEditorTest, TheAbbreviationFieldKeepsTheRuleAsTheUserTypes)
{
    const Snippet snippet = addSnippet(QStringLiteral("Title"), QStringLiteral("text"));
    make();
    publish({ snippet });
    QLineEdit* field = editor->abbreviationField();
    QTest::keyClicks(field, QStringLiteral("ab c;"));
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("é"));
    QApplication::sendEvent(field, &accented);
    EXPECT_EQ(field->text(), QStringLiteral("ABC;"));
    field->insert(QStringLiteral("x y")); // a paste with white space is refused whole
    EXPECT_EQ(field->text(), QStringLiteral("ABC;"));
    QTest::keyClicks(field, QStringLiteral("defghijklmnop"));
    EXPECT_EQ(field->text(), QStringLiteral("ABC;DEFGHIJK")); // twelve characters at most
    pressReturn(field);
    EXPECT_EQ(stored(snippet.id)->abbreviation, QStringLiteral("ABC;DEFGHIJK"));
}

TEST_F(SnippetEditorTest, AnAbbreviationAnotherSnippetUsesIsRefusedWithAnAlert)
{
    addSnippet(QStringLiteral("Other"), QString(), 0, std::nullopt, QStringLiteral("hw"));
    const Snippet snippet = addSnippet(QStringLiteral("Mine"), QString(), 0, std::nullopt, QStringLiteral("MINE"));
    addSnippet(QStringLiteral("Empty one"), QString());
    make();
    publish({ snippet });
    QLineEdit* field = editor->abbreviationField();
    field->setText(QStringLiteral("HW"));
    pressReturn(field);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].message, QStringLiteral("Abbreviation Not Available"));
    EXPECT_EQ(alerts[0].informativeText, QStringLiteral("Abbreviation “HW” has been assigned to “Other”."));
    EXPECT_EQ(field->text(), QStringLiteral("HW"));
    EXPECT_EQ(stored(snippet.id)->abbreviation, QStringLiteral("MINE"));

    // Its own abbreviation, and the empty one that many snippets share, are accepted.
    field->setText(QStringLiteral("MINE"));
    EXPECT_TRUE(editor->checkAbbreviationAvailable());
    field->setText(QString());
    pressReturn(field);
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(stored(snippet.id)->abbreviation, QString());
}

TEST_F(SnippetEditorTest, AnAbbreviationThatCannotBeCheckedIsRefused)
{
    const Snippet snippet = addSnippet(QStringLiteral("Mine"), QString(), 0, std::nullopt, QStringLiteral("MINE"));
    make();
    publish({ snippet });
    db->write([](Database& d) { d.execute(QStringLiteral("ALTER TABLE snippets RENAME TO retired_snippets")); });
    QLineEdit* field = editor->abbreviationField();
    field->setText(QStringLiteral("NEW"));
    EXPECT_FALSE(editor->checkAbbreviationAvailable());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].message, QStringLiteral("Abbreviation Not Available"));
    EXPECT_EQ(alerts[0].informativeText, QStringLiteral("Abbreviation “NEW” could not be checked."));
    EXPECT_EQ(field->text(), QStringLiteral("NEW"));
}

TEST_F(SnippetEditorTest, ARefusedAbbreviationLeftForAnotherSnippetAlertsOnceAndLeavesTheFocusThere)
{
    addSnippet(QStringLiteral("Other"), QString(), 0, std::nullopt, QStringLiteral("HW"));
    const Snippet mine = addSnippet(QStringLiteral("Mine"), QString(), 0, std::nullopt, QStringLiteral("MINE"));
    const Snippet next = addSnippet(QStringLiteral("Next"), QString(), 0, std::nullopt, QStringLiteral("NEXT"));
    QWidget window;
    auto* list = new QLineEdit(&window); // stands for the snippet list the user clicks
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(list);
    layout->addWidget(&make());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window.isActiveWindow(); }));
    publish({ mine });

    QLineEdit* field = editor->abbreviationField();
    field->setFocus();
    field->setText(QStringLiteral("HW"));
    editor->titleField()->setText(QStringLiteral("Mine, renamed"));
    list->setFocus(Qt::MouseFocusReason); // the click on the other snippet takes the focus first...
    publish({ next }); // ...then selects it
    TestSupport::spin(std::chrono::milliseconds(50));

    EXPECT_EQ(alerts.size(), 1);
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(field->text(), QStringLiteral("NEXT"));
    EXPECT_EQ(stored(mine.id)->abbreviation, QStringLiteral("MINE"));
    EXPECT_EQ(stored(mine.id)->title, QStringLiteral("Mine, renamed"));
    layout->removeWidget(editor.get());
    editor->setParent(nullptr);
}

TEST_F(SnippetEditorTest, EditsAreKeptWhenTheSelectionMovesOnWhileEditing)
{
    const Snippet first = addSnippet(QStringLiteral("first"), QStringLiteral("one"));
    const Snippet second = addSnippet(QStringLiteral("second"), QStringLiteral("two"));
    make();
    publish({ first });
    editor->textView()->setPlainText(QStringLiteral("one, edited"));
    editor->titleField()->setText(QStringLiteral("first, edited"));
    publish({ second }); // no end of editing came first
    EXPECT_EQ(stored(first.id)->content, QStringLiteral("one, edited"));
    EXPECT_EQ(stored(first.id)->title, QStringLiteral("first, edited"));
    EXPECT_EQ(editor->titleField()->text(), QStringLiteral("second"));
    EXPECT_EQ(stored(second.id)->updatedAt, second.updatedAt);
}

// The text view shows some characters in another form (line ends as paragraphs, a non-breaking space as a space
// in its plain text): looking at a snippet must not store that form, and an edit elsewhere must keep them.
TEST_F(SnippetEditorTest, CharactersTheViewShowsDifferentlyAreKeptUnlessTheUserEditsThem)
{
    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        { "no-break space", QStringLiteral("a\u00a0b") },
        { "CR LF", QStringLiteral("one\r\ntwo\r\n") },
        { "lone CR", QStringLiteral("one\rtwo") },
        { "line separator", QStringLiteral("one\u2028two") },
        { "paragraph separator", QStringLiteral("one\u2029two") },
        { "all at once", QStringLiteral("\u00a0a\r\nb\rc\u2028d\u2029e\n") },
    };
    const Snippet other = addSnippet(QStringLiteral("other"), QStringLiteral("other"), 50);
    make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString title = QStringLiteral("Title\u00a0");
        const Snippet snippet = addSnippet(title, c.text, 100);
        publish({ snippet });
        editor->textView()->setFocus();
        editor->titleField()->setFocus(); // the text view ends editing
        publish({ other });
        EXPECT_EQ(stored(snippet.id)->content, c.text);
        EXPECT_EQ(stored(snippet.id)->title, title);
        EXPECT_EQ(stored(snippet.id)->updatedAt, snippet.updatedAt);

        // Typed at the start, in the middle of the text and at its end.
        publish({ snippet });
        QTextEdit* view = editor->textView();
        view->setFocus();
        view->moveCursor(QTextCursor::Start);
        QTest::keyClicks(view, QStringLiteral("<"));
        view->moveCursor(QTextCursor::End);
        QTest::keyClicks(view, QStringLiteral(">"));
        QTest::keyClick(view, Qt::Key_Return);
        publish({ other });
        EXPECT_EQ(stored(snippet.id)->content, QStringLiteral("<") + c.text + QStringLiteral(">\n"));
        EXPECT_EQ(stored(snippet.id)->updatedAt, clock.currentTime());
    }
}

TEST_F(SnippetEditorTest, AnEditNextToALineEndReplacesOnlyWhatWasDeleted)
{
    const Snippet snippet = addSnippet(QStringLiteral("t"), QStringLiteral("ab\r\ncd\r\nef"), 100);
    make();
    publish({ snippet });
    QTextEdit* view = editor->textView();
    view->setFocus();
    QTextCursor cursor = view->textCursor();
    cursor.setPosition(4); // after "c"
    view->setTextCursor(cursor);
    QTest::keyClick(view, Qt::Key_Backspace);
    QTest::keyClicks(view, QStringLiteral("C\u00a0"));
    QTest::keyClick(view, Qt::Key_Return, Qt::ShiftModifier); // a line separator in the view
    EXPECT_TRUE(editor->saveSnippetEdits());
    EXPECT_EQ(stored(snippet.id)->content, QStringLiteral("ab\r\nC\u00a0\nd\r\nef"));

    // A second edit after the save applies to what was written.
    view->moveCursor(QTextCursor::End);
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_TRUE(editor->saveSnippetEdits());
    EXPECT_EQ(stored(snippet.id)->content, QStringLiteral("ab\r\nC\u00a0\nd\r\ne"));
    EXPECT_FALSE(editor->saveSnippetEdits());
}

// Undo gives back the characters as stored, and a text edited back to what was shown is no change: nothing is
// written, so the snippet keeps its date and its place in the list.
TEST_F(SnippetEditorTest, AnUndoneEditGivesBackTheStoredCharacters)
{
    struct Case {
        const char* name;
        QString text;
        int cursor;
        std::function<void(QTextEdit&)> edit;
        QString expected; // what is stored after the edit; unchanged: nothing is written
    };
    const auto keys = [](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> list) {
        return [presses = std::vector(list)](QTextEdit& view) {
            for (const auto& [key, modifiers] : presses) {
                QTest::keyClick(&view, key, modifiers);
            }
        };
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Case cases[] = {
        { "lone CR deleted, undone", QStringLiteral("one\rtwo"), 3,
            keys({ { Qt::Key_Delete, none }, { Qt::Key_Z, Qt::ControlModifier } }), QStringLiteral("one\rtwo") },
        { "CR LF erased, undone", QStringLiteral("one\r\ntwo"), 4,
            keys({ { Qt::Key_Backspace, none }, { Qt::Key_Z, Qt::ControlModifier } }), QStringLiteral("one\r\ntwo") },
        { "lone CR deleted, typed again", QStringLiteral("one\rtwo"), 3,
            keys({ { Qt::Key_Delete, none }, { Qt::Key_Return, none } }), QStringLiteral("one\rtwo") },
        // Each erased line end is a step of its own: the undo gives back the lone CR erased last, not the CR LF
        // erased first in the same place.
        { "line ends erased one by one, the last one undone, redone and undone", QStringLiteral("a\r\rb\r\nc"), 5,
            keys({ { Qt::Key_Backspace, none }, { Qt::Key_Backspace, none }, { Qt::Key_Backspace, none },
                { Qt::Key_Z, Qt::ControlModifier }, { Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier },
                { Qt::Key_Z, Qt::ControlModifier } }),
            QStringLiteral("a\r\rc") },
        { "lone CR deleted and undone after a letter typed", QStringLiteral("one\rtwo"), 0,
            [](QTextEdit& view) {
                QTest::keyClicks(&view, QStringLiteral("<"));
                QTest::keyClick(&view, Qt::Key_Right);
                QTest::keyClick(&view, Qt::Key_Right);
                QTest::keyClick(&view, Qt::Key_Right);
                QTest::keyClick(&view, Qt::Key_Delete);
                QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
            },
            QStringLiteral("<one\rtwo") },
    };
    const Snippet other = addSnippet(QStringLiteral("other"), QStringLiteral("other"), 50);
    make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Snippet snippet = editNewSnippet(c.text, c.cursor, c.edit, other).first;
        EXPECT_EQ(stored(snippet.id)->content, c.expected);
        EXPECT_EQ(stored(snippet.id)->updatedAt, c.expected == c.text ? snippet.updatedAt : clock.currentTime());
    }

    // A rich snippet edited and undone keeps its RTF as it was.
    const Snippet rich = addRichSnippet(QStringLiteral("rich"));
    const Snippet before = *stored(rich.id);
    clock.advance(std::chrono::seconds(60));
    publish({ rich });
    QTextEdit& view = *editor->textView();
    view.setFocus();
    view.moveCursor(QTextCursor::End);
    QTest::keyClicks(&view, QStringLiteral("!"));
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    editor->titleField()->setFocus();
    EXPECT_EQ(stored(rich.id)->updatedAt, before.updatedAt);
    EXPECT_EQ(stored(rich.id)->rtfData, before.rtfData);
}

// A lone CR and a LF written next to each other read back as one line end. What the user types next to a stored
// lone CR is written so that it reads back as the line ends the editor shows, in later writes too. The stored line
// ends the user does not touch keep their characters and their order, also when the user deletes what stood between
// a lone CR and a LF: those two are then the one CR LF they read as.
TEST_F(SnippetEditorTest, TypedLineEndsStayApartFromALoneCRAndStoredOnesKeepTheirPlace)
{
    struct Case {
        const char* name;
        QString text;
        int cursor;
        std::function<void(QTextEdit&)> edit;
        QString expected;
        bool readsBackAsShown = true;
    };
    const auto key = [](Qt::Key pressed) { return [pressed](QTextEdit& view) { QTest::keyClick(&view, pressed); }; };
    const Case cases[] = {
        { "Return right after a lone CR", QStringLiteral("one\rtwo"), 4, key(Qt::Key_Return),
            QStringLiteral("one\n\rtwo") },
        { "Return right before a lone CR", QStringLiteral("one\rtwo"), 3, key(Qt::Key_Return),
            QStringLiteral("one\n\rtwo") },
        { "Return after two lone CRs", QStringLiteral("a\r\rb"), 3, key(Qt::Key_Return), QStringLiteral("a\n\r\rb") },
        { "Return after a lone CR, written, then a letter typed at the end", QStringLiteral("one\rtwo"), 4,
            [this](QTextEdit& view) {
                QTest::keyClick(&view, Qt::Key_Return);
                ASSERT_TRUE(editor->saveSnippetEdits());
                view.moveCursor(QTextCursor::End);
                QTest::keyClicks(&view, QStringLiteral("!"));
            },
            QStringLiteral("one\n\rtwo!") },
        { "what stood between a lone CR and a LF deleted", QStringLiteral("a\rx\nb"), 2, key(Qt::Key_Delete),
            QStringLiteral("a\r\nb"), false },
        { "what stood between a lone CR and a LF erased", QStringLiteral("a\rx\nb"), 3, key(Qt::Key_Backspace),
            QStringLiteral("a\r\nb"), false },
        { "what stood between a lone CR and a LF deleted, then a letter typed after them", QStringLiteral("a\rx\nb"), 2,
            [](QTextEdit& view) {
                QTest::keyClick(&view, Qt::Key_Delete);
                QTest::keyClick(&view, Qt::Key_Right);
                QTest::keyClicks(&view, QStringLiteral("!"));
            },
            QStringLiteral("a\r\n!b"), false },
        { "what stood between a lone CR and a CR LF deleted", QStringLiteral("a\rxy\r\nb"), 2,
            [](QTextEdit& view) {
                QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
                QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
                QTest::keyClick(&view, Qt::Key_Delete);
            },
            QStringLiteral("a\r\r\nb") },
        { "what stood between a LF and a lone CR deleted", QStringLiteral("a\nx\rb"), 2, key(Qt::Key_Delete),
            QStringLiteral("a\n\rb") },
    };
    const Snippet other = addSnippet(QStringLiteral("other"), QStringLiteral("other"), 50);
    make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [snippet, shown] = editNewSnippet(c.text, c.cursor, c.edit, other);
        const QString written = stored(snippet.id)->content;
        EXPECT_EQ(written, c.expected);
        QTextDocument readBack;
        readBack.setPlainText(written);
        EXPECT_EQ(readBack.toRawText() == shown, c.readsBackAsShown);
    }
}

// An undo reaching back past a write gives the deleted characters back as they were stored before it.
TEST_F(SnippetEditorTest, AnUndoAfterAWriteGivesBackTheCharactersDeletedBeforeIt)
{
    const Snippet snippet = addSnippet(QStringLiteral("t"), QStringLiteral("one\rtwo\r\nthree"), 100);
    make();
    publish({ snippet });
    QTextEdit& view = *editor->textView();
    view.setFocus();
    QTextCursor cursor = view.textCursor();
    cursor.setPosition(3);
    view.setTextCursor(cursor);
    QTest::keyClick(&view, Qt::Key_Delete);
    ASSERT_TRUE(editor->saveSnippetEdits());
    EXPECT_EQ(stored(snippet.id)->content, QStringLiteral("onetwo\r\nthree"));
    cursor.setPosition(view.document()->characterCount() - 1);
    view.setTextCursor(cursor);
    QTest::keyClicks(&view, QStringLiteral("!"));
    ASSERT_TRUE(editor->saveSnippetEdits());
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(editor->saveSnippetEdits());
    EXPECT_EQ(stored(snippet.id)->content, QStringLiteral("one\rtwo\r\nthree"));
}

// The editor against a model of the bytes it must store, over random edits, undos, redos and writes: the characters
// the user typed are stored as typed (a line end as LF), every stored character the user did not touch keeps its
// characters and its order, an undo or redo gives back the characters of the state it returns to, and a text edited
// back to what the last write showed is what it wrote. Line ends next to each other show alike, so where the LFs the
// user typed go within a run of line ends is left open; the stored text must read back as the line ends shown, but
// for a stored lone CR that an edit brought right before a stored LF: the two read back as one CR LF.
TEST_F(SnippetEditorTest, RandomEditsUndosAndWritesStoreWhatTheModelExpects)
{
    const QChar separator(0x2029);
    // One character of the document and the characters it stands for in the store.
    struct Piece {
        QChar shown;
        QString bytes;
        bool typed = false;
    };
    using Pieces = QList<Piece>;
    const auto isLineEnd = [](const QString& bytes) {
        return bytes == u"\r" || bytes == u"\n" || bytes == u"\r\n" || bytes == u"\u2029";
    };
    const auto printable = [](QString text) {
        return text.replace(u'\r', QStringLiteral("<CR>"))
            .replace(u'\n', QStringLiteral("<LF>"))
            .replace(QChar(0x2029), QStringLiteral("<PS>"))
            .toStdString();
    };
    // A text as a reader sees it: each character apart, each run of line ends together.
    const auto isLineEndCharacter = [](QChar c) { return c == u'\r' || c == u'\n' || c == QChar(0x2029); };
    const auto storedRuns = [&](const QString& text) {
        QStringList runs;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (isLineEndCharacter(text.at(i)) && !runs.isEmpty() && isLineEndCharacter(runs.last().back())) {
                runs.last() += text.at(i);
            } else {
                runs.append(QString(text.at(i)));
            }
        }
        return runs;
    };
    // The model the same way; in a run, the line ends the user did not type, in order, and how many LFs were typed.
    struct ModelRun {
        QString text; // a character other than a line end
        QStringList kept;
        int typed = 0;
        bool isRun() const { return text.isEmpty(); }
        // A stored lone CR right before a stored LF reads back with it as one line end.
        int lineEnds() const
        {
            int joined = 0;
            for (qsizetype i = 0; i + 1 < kept.size(); ++i) {
                joined += kept.at(i) == u"\r" && kept.at(i + 1) == u"\n" ? 1 : 0;
            }
            return int(kept.size()) + typed - joined;
        }
    };
    const auto modelRuns = [&](const Pieces& pieces) {
        QList<ModelRun> runs;
        for (const Piece& piece : pieces) {
            if (!isLineEnd(piece.bytes)) {
                runs.append(ModelRun{ piece.bytes, {}, 0 });
                continue;
            }
            if (runs.isEmpty() || !runs.last().isRun()) {
                runs.append(ModelRun());
            }
            if (piece.typed) {
                ++runs.last().typed;
            } else {
                runs.last().kept.append(piece.bytes);
            }
        }
        return runs;
    };
    // What differs between a stored text and the model; empty when nothing does.
    const auto mismatch = [&](const QString& stored, const Pieces& pieces) -> std::string {
        const QStringList runs = storedRuns(stored);
        const QList<ModelRun> model = modelRuns(pieces);
        if (runs.size() != model.size()) {
            return "other runs of characters";
        }
        for (qsizetype i = 0; i < runs.size(); ++i) {
            if (!model.at(i).isRun()) {
                if (runs.at(i) != model.at(i).text) {
                    return "character " + std::to_string(i);
                }
                continue;
            }
            const QString kept = model.at(i).kept.join(QString());
            const QString& run = runs.at(i);
            if (run.size() != kept.size() + model.at(i).typed
                || run.count(u'\n') != kept.count(u'\n') + model.at(i).typed) {
                return "other line ends in run " + std::to_string(i);
            }
            qsizetype found = 0;
            for (const QChar c : run) {
                found += found < kept.size() && kept.at(found) == c ? 1 : 0;
            }
            if (found != kept.size()) {
                return "stored line ends moved in run " + std::to_string(i);
            }
        }
        return {};
    };
    const auto readBackOf = [&](const Pieces& pieces) {
        QString shown;
        for (const ModelRun& run : modelRuns(pieces)) {
            shown += run.isRun() ? QString(run.lineEnds(), QChar(0x2029)) : run.text;
        }
        return shown;
    };
    const auto shownOf = [](const Pieces& pieces) {
        QString shown;
        for (const Piece& piece : pieces) {
            shown += piece.shown;
        }
        return shown;
    };

    const QString storedAlphabet[] = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("\r"),
        QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\u2029") };
    std::mt19937 random(20240611);
    const auto below = [&](int n) { return n <= 0 ? 0 : int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    const Snippet other = addSnippet(QStringLiteral("other"), QStringLiteral("other"), 50);
    make();
    QTextEdit& view = *editor->textView();
    constexpr int texts = 300;
    constexpr int stepsPerText = 24;
    for (int round = 0; round < texts; ++round) {
        Pieces pieces;
        QString text;
        for (int i = below(9); i > 0; --i) {
            const QString& part = storedAlphabet[below(int(std::size(storedAlphabet)))];
            // A CR just before a LF would be one CR LF: the pieces are what a reader of the text sees.
            if (part == u"\n" && text.endsWith(u'\r')) {
                continue;
            }
            text += part;
            pieces.append({ isLineEnd(part) ? separator : part.at(0), part, false });
        }
        const Snippet snippet = addSnippet(QStringLiteral("t"), text, 100);
        publish({ snippet });
        view.setFocus();
        ASSERT_EQ(view.document()->toRawText(), shownOf(pieces)) << printable(text);

        // The states the document went through, for undo and redo, and what the last write left.
        QList<Pieces> states{ pieces };
        qsizetype current = 0;
        Pieces written = pieces;
        QString writtenText = text;
        std::string trace = "stored " + printable(text);
        for (int step = 0; step < stepsPerText; ++step) {
            const int size = int(pieces.size());
            const int action = below(10);
            const auto replaceSelection = [&](QTextCursor& cursor, const std::optional<Piece>& typed) {
                const int start = cursor.selectionStart();
                Pieces replaced = pieces;
                replaced.remove(start, cursor.selectionEnd() - start);
                if (typed) {
                    replaced.insert(start, *typed);
                }
                // The document tells of a character replaced by the same one as it tells of a change of format:
                // the stored character stays.
                if (shownOf(replaced) != shownOf(pieces)) {
                    pieces = replaced;
                }
            };
            QTextCursor cursor = view.textCursor();
            if (action <= 6) {
                // Somewhere, perhaps with a selection, then a key.
                const int anchor = below(size + 1);
                cursor.setPosition(anchor);
                if (below(3) == 0) {
                    cursor.setPosition(below(size + 1), QTextCursor::KeepAnchor);
                }
                view.setTextCursor(cursor);
                trace
                    += " | at " + std::to_string(cursor.selectionStart()) + "-" + std::to_string(cursor.selectionEnd());
                const int key = below(4);
                if (key == 0) {
                    trace += " Return";
                    replaceSelection(cursor, Piece{ separator, QStringLiteral("\n"), true });
                    QTest::keyClick(&view, Qt::Key_Return);
                } else if (key == 1) {
                    const QChar letter = below(2) == 0 ? u'x' : u'b';
                    trace += " " + QString(letter).toStdString();
                    replaceSelection(cursor, Piece{ letter, QString(letter), true });
                    QTest::keyClick(&view, letter.toLatin1());
                } else if (key == 2) {
                    trace += " Backspace";
                    if (cursor.hasSelection()) {
                        replaceSelection(cursor, std::nullopt);
                    } else if (anchor > 0) {
                        pieces.remove(anchor - 1);
                    }
                    QTest::keyClick(&view, Qt::Key_Backspace);
                } else {
                    trace += " Delete";
                    if (cursor.hasSelection()) {
                        replaceSelection(cursor, std::nullopt);
                    } else if (anchor < size) {
                        pieces.remove(anchor);
                    }
                    QTest::keyClick(&view, Qt::Key_Delete);
                }
                if (shownOf(pieces) != shownOf(states.at(current))) {
                    states.resize(current + 1);
                    states.append(pieces);
                    current = states.size() - 1;
                }
            } else if (action <= 8) {
                // Back (or forth) to the nearest state the document now shows.
                const bool undo = action == 7;
                trace += undo ? " | undo" : " | redo";
                QTest::keyClick(&view, Qt::Key_Z, undo ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
                const QString shown = view.document()->toRawText();
                if (shown != shownOf(states.at(current))) {
                    qsizetype found = -1;
                    if (undo) {
                        for (qsizetype i = current - 1; i >= 0 && found < 0; --i) {
                            found = shownOf(states.at(i)) == shown ? i : -1;
                        }
                    } else {
                        for (qsizetype i = current + 1; i < states.size() && found < 0; ++i) {
                            found = shownOf(states.at(i)) == shown ? i : -1;
                        }
                    }
                    ASSERT_GE(found, 0) << trace;
                    current = found;
                    pieces = states.at(current);
                }
            } else {
                trace += " | write";
                editor->saveSnippetEdits();
                const QString stored = this->stored(snippet.id)->content;
                const QString shown = view.document()->toRawText();
                ASSERT_EQ(shown, shownOf(pieces)) << trace;
                const bool unchanged = shown == shownOf(written);
                if (unchanged) {
                    EXPECT_EQ(printable(stored), printable(writtenText)) << trace;
                } else {
                    EXPECT_EQ(mismatch(stored, pieces), std::string()) << trace << "\n stored " << printable(stored);
                }
                QTextDocument readBack;
                readBack.setPlainText(stored);
                EXPECT_EQ(printable(readBack.toRawText()), printable(readBackOf(unchanged ? written : pieces)))
                    << trace << "\n stored " << printable(stored);
                if (HasFailure()) {
                    return;
                }
                if (!unchanged) {
                    written = pieces;
                    writtenText = stored;
                }
            }
            ASSERT_EQ(view.document()->toRawText(), shownOf(pieces)) << trace;
        }
        editor->titleField()->setFocus();
        publish({ other });
    }
}

TEST_F(SnippetEditorTest, EditingARichSnippetKeepsItsRtfAndPlainTextInStep)
{
    const Snippet rich = addRichSnippet(QStringLiteral("rich"));
    make();
    publish({ rich });
    EXPECT_EQ(editor->textView()->toPlainText(), QStringLiteral("Hello world"));
    EXPECT_EQ(editor->contentTypeButton()->currentText(), QStringLiteral("Rich Text"));
    QTextCursor cursor(editor->textView()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("!"));
    editor->saveSnippetEdits();

    const Snippet after = *stored(rich.id);
    EXPECT_EQ(after.content, QStringLiteral("Hello world!"));
    EXPECT_EQ(after.contentType, SnippetContentType::RichText);
    ASSERT_TRUE(after.rtfData);
    const auto document = RtfReader::read(*after.rtfData);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->toPlainText(), QStringLiteral("Hello world!"));
    // The bold word is still bold.
    QTextCursor word(document.get());
    word.setPosition(8);
    EXPECT_EQ(word.charFormat().fontWeight(), QFont::Bold);
}

} // namespace
