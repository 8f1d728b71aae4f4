// Every kind of preview, in the popover of every list and in every desktop font, gets the room its views ask
// for: no text cut, no button squeezed, no scroll bar for a text that fits.
#include "HistoryRow/PreviewPresentation.h"
#include "Preview/PreviewContentBuilder.h"
#include "Preview/PreviewController.h"
#include "Preview/PreviewTestSupport.h"
#include "Preview/PreviewTextView.h"
#include "Store/Snippet/Snippet.h"
#include "Widgets/PreviewPopover.h"

#include "ImageFixtures.h"
#include "Platform/Desktop/FakeDesktop.h"
#include "QtPrinters.h"
#include "TestFonts.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace PreviewTestSupport;

namespace {

// One preview case: a label for failure messages, the history record shown, and the pasteboard
// items the builder and controller read beside it. Only the image and file kinds carry items.
struct Kind {
    const char* name;
    History history;
    QList<PasteboardItem> items;
};

// Declared ahead so the TEST below can call it, while its definition follows the test in a second
// anonymous namespace.
void expectEveryKindWhole();

// Compares the popover's content widget with its own size hint. Each short text view is compared
// with its height for its width, and each button with its hint. Every failure is tagged with name.
void expectWhole(PreviewPopover& popover, const std::string& name)
{
    QWidget* shown = popover.contentWidget();
    ASSERT_NE(shown, nullptr) << name;
    QApplication::processEvents(); // the layouts settle
    const QSize hint = shown->sizeHint();
    EXPECT_GE(shown->width(), hint.width()) << name;
    EXPECT_GE(shown->height(), hint.height()) << name;
    for (PreviewTextView* text : shown->findChildren<PreviewTextView*>()) {
        // QTextDocument::characterCount includes the final paragraph separator, hence the minus
        // one: "one line" counts 9 and compares as 8.
        if (text->document()->characterCount() - 1 > previewMeasuredCharacters) {
            continue; // a long text scrolls
        }
        EXPECT_FALSE(text->verticalScrollBar()->isVisible()) << name << ": " << text->toPlainText().toStdString();
        // heightForWidth is the height the wrapped text needs at the view's present width. A
        // shorter view would cut lines even with no scroll bar shown.
        EXPECT_GE(text->height(), text->heightForWidth(text->width())) << name;
    }
    for (QPushButton* button : shown->findChildren<QPushButton*>()) {
        EXPECT_GE(button->width(), button->sizeHint().width()) << name << ": " << button->text().toStdString();
        EXPECT_GE(button->height(), button->sizeHint().height()) << name << ": " << button->text().toStdString();
    }
}

} // namespace

TEST(PreviewPresentation, EveryKindOfPreviewGetsWhatItsViewsAskForInEveryPopoverAndDesktopFontAtEveryScale)
{
    // Every desktop font must be installed. The ApplicationFont object lives for one pass of the
    // loop, and SCOPED_TRACE names the font on any failure inside expectEveryKindWhole.
    for (const TestFonts::DesktopFont& desktopFont : TestFonts::desktopFonts()) {
        ASSERT_TRUE(TestFonts::isInstalled(desktopFont));
        SCOPED_TRACE(TestFonts::nameOf(desktopFont));
        const TestFonts::ApplicationFont font(TestFonts::fontOf(desktopFont));
        expectEveryKindWhole();
    }
}

namespace {

void expectEveryKindWhole()
{
    // The folder lasts until the function returns, so notes.txt stays on disk while every popover
    // that shows the file kind is open.
    QTemporaryDir folder;
    const QString file = writeFile(folder, QStringLiteral("notes.txt"), "some notes");
    HistoryMetadata titled;
    titled.urlName = QStringLiteral("Example Domain, a page with a title long enough to wrap in its box");
    // Two lines, 98 characters, the first wider than a preview is: three lines once wrapped.
    const QString wrapping = QStringLiteral("The quick brown fox jumps over the lazy dog while the cat watches it "
                                            "from\nthe fence and yawns now.");
    // Guards the length the comment above states, so an edit to the literal fails here rather than
    // quietly changing what the wrapped case covers.
    ASSERT_EQ(wrapping.size(), 98);
    // Nine kinds. The long text is 5000 characters ("word " times 1000), and the titled link
    // differs from the plain one only by its metadata.
    const Kind kinds[] = {
        { "one line", makeHistory(ContentType::PlainText, QStringLiteral("one line")), {} },
        { "wrapped text", makeHistory(ContentType::PlainText, wrapping), {} },
        { "long text", makeHistory(ContentType::PlainText, QStringLiteral("word ").repeated(1000)), {} },
        { "link", makeHistory(ContentType::URL, QStringLiteral("https://example.org/a/path/to/a/page")), {} },
        { "link with its page title",
            makeHistory(ContentType::URL, QStringLiteral("https://example.org/a/path/to/a/page"), titled), {} },
        { "image", makeHistory(ContentType::Image),
            { makeRow(QString(PasteboardType::png), ImageFixtures::pngBytes(300, 200)) } },
        { "file", makeHistory(ContentType::File, QStringLiteral("notes.txt"), filesMetadata({ file })),
            { fileRow(file) } },
        { "colour", makeHistory(ContentType::Color, QStringLiteral("#FF8800")), {} },
        { "nothing to show", makeHistory(ContentType::Data), {} },
    };
    // One fake desktop and one anchor row serve every popover, each shown beside the 300 by 40
    // rectangle at (100, 100) on its right edge.
    FakeDesktop desktop;
    const PreviewAnchor row{ 0, QRect(100, 100, 300, 40) };
    // The main window shows a web address as its link; the other lists as its text.
    for (const bool previewURL : { true, false }) {
        // Each kind gets a fresh popover, so no size from one kind carries into the next: 2 passes
        // times 9 kinds makes 18 popovers per font.
        for (const Kind& kind : kinds) {
            PreviewPopover popover;
            // The content is built from the same history and items the controller gets, then moved
            // into it.
            auto content = std::make_shared<PreviewContent>(
                buildHistoryPreviewContent(kind.history, kind.items, testEnvironment()));
            showPreviewBeside(popover,
                Preview{ std::make_unique<PreviewController>(
                    kind.history, kind.items, std::move(content), previewURL, desktop) },
                row, Qt::RightEdge);
            // The suffix tells the two passes apart in failure messages.
            expectWhole(popover, std::string(kind.name) + (previewURL ? " (main window)" : " (lists)"));
        }
    }

    // Snippets go through their own builder and controller constructor. One snippet holding the
    // wrapping text is checked once per font, after the history kinds.
    Snippet snippet;
    snippet.id = QUuid::createUuid();
    snippet.title = QStringLiteral("Signature");
    snippet.content = wrapping;
    PreviewPopover popover;
    auto content = std::make_shared<PreviewContent>(buildSnippetPreviewContent(snippet, testEnvironment()));
    showPreviewBeside(popover, Preview{ std::make_unique<PreviewController>(snippet, std::move(content), desktop) },
        row, Qt::RightEdge);
    expectWhole(popover, "snippet");
}

} // namespace
