/*
 * Checks the preview controller and the pieces around it: which view a history or snippet gets,
 * the metadata line, the source button, and which links may be opened. It also covers readable
 * colours for rich and dark-palette text, the checkerboard and image views, and the asynchronous
 * factory with its per-window cache. The controller tests drive a FakeDesktop, whose recorded
 * openedURLs show what would have been opened, and a TestClock for the dates. Factory tests need
 * the Qt event loop to turn, because makeHistoryPreview and makeSnippetPreview deliver their
 * Preview through a callback only after they return.
 */
#include "Preview/CheckerboardView.h"

#include "Preview/FilePreviewView.h"
#include "Preview/LinkPreviewView.h"
#include "Preview/PreviewCache.h"
#include "Preview/PreviewContentBuilder.h"
#include "Preview/PreviewController.h"
#include "Preview/PreviewFactory.h"
#include "Preview/PreviewImageView.h"
#include "Preview/PreviewLinkPolicy.h"
#include "Preview/PreviewTextView.h"
#include "PreviewTestSupport.h"

#include "Extensions/DateText.h"
#include "Extensions/NamedColor.h"
#include "Extensions/PasteboardType.h"
#include "ImageFixtures.h"
#include "Platform/Desktop/FakeDesktop.h"
#include "QtPrinters.h"
#include "TestClock.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

namespace {

// The separator between metadata parts: a bullet with an en space on each side.
const QString bullet = QStringLiteral("\u2002\u2022\u2002");

using namespace PreviewTestSupport;

History history(ContentType type, const QString& title, HistoryMetadata metadata = {})
{
    return makeHistory(type, title, std::move(metadata));
}

PreviewEnvironment environment()
{
    return testEnvironment();
}

// Builds content the same way the factory would, so each controller test can hand the controller
// ready-made content.
std::shared_ptr<const PreviewContent> contentOf(const History& h, const QList<PasteboardItem>& items = {})
{
    return std::make_shared<PreviewContent>(buildHistoryPreviewContent(h, items, environment()));
}

class ControllerTest : public ::testing::Test {
protected:
    TestClock m_clock;
    FakeDesktop m_desktop;
};

// Sets the application palette for the lifetime of one scope and then puts back the one it found.
// The palette is global to the QApplication, so without the restore a dark palette would carry
// over into every later test.
class PaletteScope {
public:
    explicit PaletteScope(const QPalette& palette)
        : m_original(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~PaletteScope() { QApplication::setPalette(m_original); }

private:
    QPalette m_original;
};

QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Base, QColor(0x12, 0x12, 0x12));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    return dark;
}

} // namespace

TEST_F(ControllerTest, TheMetadataLineNamesKindDetailsAndDateAndEndsWithASeparatorForASourcePage)
{
    const History text = history(ContentType::PlainText, QStringLiteral("hello"));
    // The false argument selects the non-main-window behaviour that the link tests compare
    // against.
    PreviewController plain(text, {}, contentOf(text), false, m_desktop);
    const QString date = relativeDateTimeText(text.copiedAt);
    EXPECT_TRUE(date.startsWith(QStringLiteral("Today at ")));
    // The line reads kind, line count, character count and the relative copy date, each part
    // separated by the bullet.
    EXPECT_EQ(plain.metadataText().plainText(),
        QStringLiteral("Plain Text") + bullet + QStringLiteral("1 line") + bullet + QStringLiteral("5 characters")
            + bullet + date);
    EXPECT_TRUE(plain.sourceURLButton()->isHidden());
    EXPECT_EQ(plain.kind(), PreviewController::Kind::Text);

    HistoryMetadata sourced;
    sourced.sourceURL = QStringLiteral("https://example.com/source");
    const History image = history(ContentType::Image, QString(), sourced);
    PreviewController withSource(image, {}, contentOf(image), false, m_desktop);
    // When there is a source page, the line ends with a bullet, and the source button shown after
    // it takes the place of a final part.
    EXPECT_TRUE(withSource.metadataText().plainText().endsWith(bullet));
    EXPECT_FALSE(withSource.sourceURLButton()->isHidden());
    EXPECT_EQ(withSource.sourceURLButton()->toolTip(), QStringLiteral("https://example.com/source"));
    withSource.sourceURLButton()->click();
    // Clicking the source button asks the desktop to open that one address.
    EXPECT_EQ(m_desktop.openedURLs(), QList<QUrl>{ QUrl(QStringLiteral("https://example.com/source")) });
}

TEST_F(ControllerTest, TheMainWindowShowsAWebAddressAsItsLinkAndTheListsAsText)
{
    HistoryMetadata titled;
    titled.urlName = QStringLiteral("Example Domain");
    const History link = history(ContentType::URL, QStringLiteral("https://example.com/"), titled);
    // True marks the main window, where a web address gets the link view; the same history in the
    // paste list further down gets plain text.
    PreviewController mainWindow(link, {}, contentOf(link), true, m_desktop);
    ASSERT_EQ(mainWindow.kind(), PreviewController::Kind::Link);
    EXPECT_EQ(mainWindow.linkView()->text(), QStringLiteral("Example Domain\nhttps://example.com/"));
    QSignalSpy closing(&mainWindow, &PreviewController::closeRequested);
    emit mainWindow.linkView()->textView()->anchorClicked(QUrl(QStringLiteral("https://example.com/")));
    EXPECT_EQ(m_desktop.openedURLs().size(), 1);
    // Following the link opens it through the desktop and also asks the preview to close, once for
    // each link.
    EXPECT_EQ(closing.count(), 1);

    PreviewController pasteList(link, {}, contentOf(link), false, m_desktop);
    EXPECT_EQ(pasteList.kind(), PreviewController::Kind::Text);

    // A bare host is no web address: text, also in the main window.
    const History host = history(ContentType::PlainText, QStringLiteral("example.com"));
    // Even in the main window, only a text that parses as a full web address becomes a link.
    EXPECT_EQ(PreviewController(host, {}, contentOf(host), true, m_desktop).kind(), PreviewController::Kind::Text);
    const History typed = history(ContentType::PlainText, QStringLiteral("https://example.com/typed"));
    EXPECT_EQ(PreviewController(typed, {}, contentOf(typed), true, m_desktop).kind(), PreviewController::Kind::Link);
}

TEST_F(ControllerTest, ALinkWithoutItsPageShowsTheLinkItselfAndThePageTitleWhenKnown)
{
    HistoryMetadata titled;
    titled.urlName = QStringLiteral("  Quarterly Report \n");
    const struct {
        History history;
        QString text;
    } cases[] = {
        { history(ContentType::URL, QStringLiteral("https://www.example.com/reports/q3?page=2")),
            QStringLiteral("https://www.example.com/reports/q3?page=2") },
        { history(ContentType::URL, QStringLiteral("https://www.example.com/reports/q3"), titled),
            QStringLiteral("Quarterly Report\nhttps://www.example.com/reports/q3") },
        { history(ContentType::PlainText, QStringLiteral("https://example.com/typed")),
            QStringLiteral("https://example.com/typed") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.history.title.toStdString());
        PreviewController preview(c.history, {}, contentOf(c.history), true, m_desktop);
        ASSERT_EQ(preview.kind(), PreviewController::Kind::Link);
        EXPECT_EQ(preview.linkView()->text(), c.text);
        // The address is a link to itself.
        const QTextDocument& shown = *preview.linkView()->textView()->document();
        // QTextCursor::charFormat reports the character before the cursor, so the cursor moves one
        // character into the last block to read the address's own format.
        QTextCursor address(shown.lastBlock());
        address.movePosition(QTextCursor::NextCharacter);
        // Comparing QUrl values rather than strings allows for the href being percent-encoded.
        EXPECT_EQ(QUrl(address.charFormat().anchorHref()), QUrl(c.history.title));
    }
}

TEST_F(ControllerTest, ImagesFilesAndNothingEachGetTheirView)
{
    const History image = history(ContentType::Image, QString());
    const PasteboardItem png = makeRow(QString(PasteboardType::png), ImageFixtures::pngBytes(400, 200));
    PreviewController shown(image, { png }, contentOf(image, { png }), false, m_desktop);
    ASSERT_EQ(shown.kind(), PreviewController::Kind::Image);
    EXPECT_EQ(shown.imageView()->image().deviceIndependentSize(), QSizeF(200, 100));
    // A 400 x 200 image shows at 200 x 100, and the content is widened to the 350 minimum and
    // given 30 more height.
    EXPECT_EQ(shown.contentSize(), QSize(350, 130));

    QTemporaryDir folder;
    const QString path = writeFile(folder, QStringLiteral("report.txt"), "1234");
    const History oneFile = history(ContentType::File, path, filesMetadata({ path }));
    PreviewController fileView(oneFile, { fileRow(path) }, contentOf(oneFile, { fileRow(path) }), false, m_desktop);
    ASSERT_EQ(fileView.kind(), PreviewController::Kind::File);
    EXPECT_EQ(fileView.fileView()->nameText(), QStringLiteral("report.txt"));
    EXPECT_TRUE(fileView.fileView()->detailText().endsWith(QStringLiteral("4 bytes")));

    // Content with no text, image or file leaves the controller nothing to show beyond its
    // metadata line.
    auto empty = std::make_shared<PreviewContent>();
    empty->size = QSize(350, 86);
    const History colour = history(ContentType::Color, QStringLiteral("#123456"));
    EXPECT_EQ(PreviewController(colour, {}, empty, false, m_desktop).kind(), PreviewController::Kind::MetadataOnly);
}

TEST_F(ControllerTest, LinksOpenOnlyWebMailAndTheHistorysOwnFiles)
{
    QTemporaryDir folder;
    const QString own = writeFile(folder, QStringLiteral("own.txt"));
    // The second path is in the metadata but has no row, so it does not count as one of the
    // history's own files.
    const History files = history(ContentType::File, own, filesMetadata({ own, QStringLiteral("/etc/other") }));
    PreviewController preview(files, { fileRow(own) }, contentOf(files, { fileRow(own) }), false, m_desktop);
    QSignalSpy closing(&preview, &PreviewController::closeRequested);

    // Script, unlisted local and SMB links are all refused, and a refused link neither opens
    // anything nor asks the preview to close.
    preview.openLink(QUrl(QStringLiteral("javascript:alert(1)")));
    preview.openLink(QUrl::fromLocalFile(QStringLiteral("/etc/passwd")));
    preview.openLink(QUrl(QStringLiteral("smb://server/share")));
    EXPECT_TRUE(m_desktop.openedURLs().isEmpty());
    EXPECT_EQ(closing.count(), 0);

    preview.openLink(QUrl(QStringLiteral("mailto:someone@example.com")));
    preview.openLink(QUrl::fromLocalFile(own));
    EXPECT_EQ(m_desktop.openedURLs(),
        (QList<QUrl>{ QUrl(QStringLiteral("mailto:someone@example.com")), QUrl::fromLocalFile(own) }));
    // Each link that is opened asks the preview to close, which makes two requests here.
    EXPECT_EQ(closing.count(), 2);
}

TEST(PreviewLinkPolicy, CtrlRevealsAnOwnFileInsteadOfOpeningIt)
{
    const QUrl own = QUrl::fromLocalFile(QStringLiteral("/home/user/own.txt"));
    struct Case {
        QUrl url;
        Qt::KeyboardModifiers held;
        PreviewLinkAction action;
    };
    // Scheme matching ignores case, and Ctrl changes only the action for the history's own files.
    // FTP, other files and unknown schemes are ignored whether or not a key is held.
    const Case cases[] = {
        { QUrl(QStringLiteral("https://example.com")), Qt::NoModifier, PreviewLinkAction::Open },
        { QUrl(QStringLiteral("HTTP://example.com")), Qt::ControlModifier, PreviewLinkAction::Open },
        { QUrl(QStringLiteral("mailto:a@b.c")), Qt::NoModifier, PreviewLinkAction::Open },
        { QUrl(QStringLiteral("ftp://example.com")), Qt::NoModifier, PreviewLinkAction::Ignore },
        { QUrl(QStringLiteral("file:///home/user/own.txt")), Qt::NoModifier, PreviewLinkAction::Open },
        { QUrl(QStringLiteral("file:///home/user/own.txt")), Qt::ControlModifier, PreviewLinkAction::RevealFile },
        { QUrl(QStringLiteral("file:///home/user/other.txt")), Qt::NoModifier, PreviewLinkAction::Ignore },
        { QUrl(QStringLiteral("quorvane://history/1")), Qt::NoModifier, PreviewLinkAction::Ignore },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(previewLinkAction(c.url, { own }, c.held), c.action) << c.url.toString().toStdString();
    }
}

TEST_F(ControllerTest, TextIsShownAsTextAndLoadsNothing)
{
    // The title carries markup that would load a local file if it were rendered as HTML.
    const History markup = history(ContentType::PlainText, QStringLiteral("<img src=\"file:///etc/passwd\"><b>x</b>"));
    PreviewController preview(markup, {}, contentOf(markup), false, m_desktop);
    ASSERT_TRUE(preview.textView());
    EXPECT_EQ(preview.textView()->toPlainText(), markup.title);
    // Asking the text view for the image resource yields an invalid QVariant, so nothing from the
    // markup is fetched.
    EXPECT_FALSE(preview.textView()
                     ->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/passwd")))
                     .isValid());
    // With openLinks off, the view does not follow anchors itself; clicks go through the
    // controller's link checks.
    EXPECT_FALSE(preview.textView()->openLinks());
}

TEST(ReadableBackground, KeepsRichTextReadableOnTheTextBackground)
{
    const auto document = [](std::optional<QColor> foreground, std::optional<QColor> background) {
        auto made = std::make_unique<QTextDocument>();
        QTextCharFormat format;
        if (foreground) {
            format.setForeground(*foreground);
        }
        if (background) {
            format.setBackground(*background);
        }
        QTextCursor(made.get()).insertText(QStringLiteral("text"), format);
        return made;
    };
    const QColor white(Qt::white);
    const QColor dark(0x12, 0x12, 0x12);
    // White text without a background of its own would vanish on white, so black is chosen. An
    // explicit background, a dark base, dark text or text with no colour at all leaves the
    // background as it is.
    EXPECT_EQ(readableBackground(*document(white, {}), white), QColor(Qt::black));
    EXPECT_EQ(readableBackground(*document(white, QColor(Qt::blue)), white), QColor(Qt::blue));
    EXPECT_EQ(readableBackground(*document(white, {}), dark), dark);
    EXPECT_EQ(readableBackground(*document(QColor(Qt::black), {}), white), white);
    EXPECT_EQ(readableBackground(*document({}, {}), white), white);
}

TEST_F(ControllerTest, UnderADarkPaletteTheTextsTakeTheDarkColours)
{
    PaletteScope dark(darkPalette());
    const History image = history(ContentType::Image, QString());
    // With no image row, the content is the No Preview text.
    const auto content = contentOf(image); // no image: "No Preview" in the secondary label colour
    ASSERT_TRUE(content->text);
    QTextCursor cursor(content->text.get());
    // Position 1 makes the cursor report the first character's format rather than the format at
    // the start of the block.
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().foreground().color(), namedColor(NamedColor::SecondaryLabel, darkPalette()));
    // A lightness above 128 shows that the secondary label colour was taken from the dark palette.
    EXPECT_GT(cursor.charFormat().foreground().color().lightness(), 128);

    PreviewController preview(image, {}, content, false, m_desktop);
    // The text view's base follows the application palette that PaletteScope set.
    EXPECT_EQ(preview.textView()->palette().color(QPalette::Base), QColor(0x12, 0x12, 0x12));
}

TEST_F(ControllerTest, SnippetsShowTheirMetadataAndText)
{
    Snippet snippet;
    snippet.title = QStringLiteral("Greeting");
    snippet.content = QStringLiteral("Hello");
    snippet.abbreviation = QStringLiteral("HI");
    PreviewController preview(
        snippet, std::make_shared<PreviewContent>(buildSnippetPreviewContent(snippet, environment())), m_desktop);
    // A snippet's line starts with its abbreviation and has no date.
    EXPECT_EQ(preview.metadataText().plainText(),
        QStringLiteral("HI") + bullet + QStringLiteral("Plain Text") + bullet + QStringLiteral("1 line") + bullet
            + QStringLiteral("5 characters"));
    EXPECT_EQ(preview.textView()->toPlainText(), QStringLiteral("Greeting\n\nHello"));
    // A snippet controller has no history behind it.
    EXPECT_FALSE(preview.history());
}

TEST(CheckerboardView, DrawsTheSecondColourWhereRowAndColumnAddUpOdd)
{
    // Squares are 10 wide. A 25 x 15 view holds columns at 0, 10 and 20 and rows at 0 and 10, and
    // the partly visible squares count too. The row-and-column pairs that add up odd, (0,1), (1,0)
    // and (1,2), give the three rectangles.
    EXPECT_EQ(CheckerboardView::secondColorSquares(QSize(25, 15)),
        (QList<QRect>{ QRect(10, 0, 10, 10), QRect(0, 10, 10, 10), QRect(20, 10, 10, 10) }));

    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, Qt::gray);
    CheckerboardView view;
    view.setPalette(palette);
    view.resize(25, 15);
    const QImage drawn = view.grab().toImage();
    // Base fills the even squares and AlternateBase fills the odd ones, as the three sampled
    // pixels show.
    EXPECT_EQ(drawn.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(drawn.pixelColor(15, 5), QColor(Qt::gray));
    EXPECT_EQ(drawn.pixelColor(22, 12), QColor(Qt::gray));
}

TEST(PreviewImageView, ShowsTheImageAtItsDisplaySizeScaledDownToFit)
{
    // At a device pixel ratio of 2, 1200 x 800 pixels display as 600 x 400, which is centred in
    // 800 x 500 at (100, 50). In a 300 wide view the image is scaled down to 300 x 200.
    QImage image(1200, 800, QImage::Format_ARGB32);
    image.setDevicePixelRatio(2);
    PreviewImageView view(image);
    view.resize(800, 500);
    EXPECT_EQ(view.imageRect(), QRectF(100, 50, 600, 400));
    view.resize(300, 400);
    EXPECT_EQ(view.imageRect().size(), QSizeF(300, 200));
}

namespace {

class FactoryTest : public ::testing::Test {
protected:
    // Uses the process-wide persistence and favicon files; one test below hands in its own
    // persistence instead.
    static PreviewFiles files() { return { Persistence::shared(), FaviconFiles::shared() }; }

    void TearDown() override { m_cache.removeAll(); }

    // Builds a preview and waits for the callback, checking first that makeHistoryPreview never
    // calls it before returning.
    std::optional<Preview> make(const History& h, QObject* context)
    {
        std::optional<Preview> made;
        bool called = false;
        makeHistoryPreview(h, {}, files(), m_cache, false, m_desktop, context, [&](Preview preview) {
            called = true;
            made = std::move(preview);
        });
        EXPECT_FALSE(called); // never before returning
        TestSupport::waitUntil([&] { return called; });
        return made;
    }

    PreviewCache m_cache;
    FakeDesktop m_desktop;
    QObject m_context;
};

} // namespace

TEST_F(FactoryTest, AHistoryIsBuiltOnceAndThenTakenFromItsWindowsCache)
{
    History h = history(ContentType::PlainText, QStringLiteral("first"));
    const auto first = make(h, &m_context);
    ASSERT_TRUE(first && first->controller);
    EXPECT_EQ(first->controller->textView()->toPlainText(), QStringLiteral("first"));
    EXPECT_EQ(m_cache.count(), 1);

    // The cache is keyed by the history's id, so the changed title is not seen until the cache is
    // emptied.
    h.title = QStringLiteral("changed in place"); // same id: the cached preview is shown
    EXPECT_EQ(make(h, &m_context)->controller->textView()->toPlainText(), QStringLiteral("first"));

    m_cache.removeAll();
    EXPECT_EQ(make(h, &m_context)->controller->textView()->toPlainText(), QStringLiteral("changed in place"));
}

TEST_F(FactoryTest, NothingArrivesForAGoneWindowAndAnEmptiedCacheKeepsNothingBuiltBefore)
{
    bool called = false;
    {
        QObject window;
        makeHistoryPreview(history(ContentType::PlainText, QStringLiteral("x")), {}, files(), m_cache, false, m_desktop,
            &window, [&](Preview) { called = true; });
    }
    // The context object is destroyed before the build can finish, so after 200 ms the callback is
    // still expected not to have run.
    TestSupport::spin(std::chrono::milliseconds(200));
    EXPECT_FALSE(called);

    makeHistoryPreview(history(ContentType::PlainText, QStringLiteral("y")), {}, files(), m_cache, false, m_desktop,
        &m_context, [&](Preview) { called = true; });
    // The preview still arrives when the cache is emptied mid-build, but it is not stored.
    // removeAll raises the cache's generation, as the PreviewCache test checks.
    m_cache.removeAll(); // the window closed while it was being built
    ASSERT_TRUE(TestSupport::waitUntil([&] { return called; }));
    EXPECT_EQ(m_cache.count(), 0);
}

// The asset files of the database the caller holds, not of another one the process may know.
TEST_F(FactoryTest, AnImageKeptInAFileIsReadThroughThePersistenceHandedIn)
{
    QTemporaryDir folder;
    // A persistence of its own, rooted in a temporary folder, so the asset can only be found if
    // the factory reads through the files handed in.
    const Persistence own(folder.path(), folder.path() + QStringLiteral("/Shared Images"));
    const QString asset = QStringLiteral("A1B2C3D4-0000-0000-0000-000000000001");
    ASSERT_TRUE(own.saveAsset(ImageFixtures::pngBytes(40, 30), asset));
    PasteboardItem row = makeRow(QString(PasteboardType::png), asset.toUtf8());
    // The row's data holds the asset name rather than image bytes, and savedInFileSystem marks it
    // to be read from the asset files.
    row.savedInFileSystem = true;

    std::optional<Preview> made;
    makeHistoryPreview(history(ContentType::Image, {}), { row }, { own, FaviconFiles::shared() }, m_cache, false,
        m_desktop, &m_context, [&](Preview preview) { made = std::move(preview); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return made.has_value(); }));
    EXPECT_NE(made->controller->imageView(), nullptr);
}

TEST_F(FactoryTest, SnippetPreviewsAreNotCached)
{
    Snippet snippet;
    snippet.content = QStringLiteral("snippet text");
    std::optional<Preview> made;
    // makeSnippetPreview takes no cache at all, which is why m_cache stays empty.
    makeSnippetPreview(snippet, m_desktop, &m_context, [&](Preview preview) { made = std::move(preview); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return made.has_value(); }));
    EXPECT_EQ(made->controller->textView()->toPlainText(), QStringLiteral("snippet text"));
    EXPECT_EQ(m_cache.count(), 0);
}

TEST(PreviewCache, ThreeWindowsThreeCachesKeyedByTheHistory)
{
    // The main window, the paste list and the paste stack each have their own shared cache.
    EXPECT_NE(&PreviewCache::mainWindow(), &PreviewCache::pasteList());
    EXPECT_NE(&PreviewCache::pasteList(), &PreviewCache::pasteStack());
    PreviewCache cache;
    const QUuid id = QUuid::createUuid();
    auto content = std::make_shared<const PreviewContent>();
    cache.insert(id, content);
    // A QUuid parsed from the upper-case string equals the original, so the lookup finds the
    // stored content regardless of letter case.
    EXPECT_EQ(cache.content(QUuid(id.toString().toUpper())), content);
    EXPECT_EQ(cache.content(QUuid::createUuid()), nullptr);
    const quint64 generation = cache.generation();
    cache.removeAll();
    EXPECT_EQ(cache.count(), 0);
    // removeAll empties the cache and raises its generation.
    EXPECT_GT(cache.generation(), generation);
}
