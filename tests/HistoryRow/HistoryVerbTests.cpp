// The verbs every list of histories offers: when each applies, what a row holds to decide it, and the menu
// items windows make of them.
#include "HistoryPanel/PasteStackAction.h"
#include "HistoryRow/HistoryVerbMenu.h"
#include "LiteralTextChecks.h"
#include "MainWindow/History/HistoryListVerbs.h"
#include "PasteList/PasteListAction.h"
#include "Preview/PreviewTestSupport.h"
#include "Widgets/ActionValidation.h"
#include "Widgets/SymbolIcon.h"

#include "QtPrinters.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

using PreviewTestSupport::makeHistory;

namespace {

// The order of this array sets the order of titles in applying and in the expected lists, so the
// cases depend on it.
constexpr HistoryVerb everyVerb[] = { HistoryVerb::Copy, HistoryVerb::Paste, HistoryVerb::CopyAsPlainText,
    HistoryVerb::PasteAsPlainText, HistoryVerb::Open, HistoryVerb::OpenWith, HistoryVerb::ShowInFinder,
    HistoryVerb::QuickLook, HistoryVerb::SaveAs, HistoryVerb::Edit, HistoryVerb::Share, HistoryVerb::OpenSourceURL,
    HistoryVerb::ConvertToSnippet, HistoryVerb::Delete };

HistoryTraits traits(ContentType kind, bool hasPlainText = true)
{
    // Only kind and hasPlainText are set; every other trait keeps the struct's default.
    return { .kind = kind, .hasPlainText = hasPlainText };
}

// The verbs that apply, by their titles.
QStringList applying(const QList<HistoryTraits>& targets, const HistoryVerbConditions& conditions,
    HistoryVerbPlace place = HistoryVerbPlace::Menu)
{
    QStringList verbs;
    for (const HistoryVerb verb : everyVerb) {
        if (historyVerbApplies(verb, targets, conditions, place)) {
            // The trailing ellipsis is stripped so that "Save As…" compares as "Save As".
            verbs.append(historyVerbTitle(verb).remove(QChar(0x2026)));
        }
    }
    return verbs;
}

} // namespace

TEST(HistoryVerb, AppliesByTheTraitsOfItsTargets)
{
    HistoryTraits fromPage = traits(ContentType::Image, false);
    fromPage.hasWebSource = true;
    HistoryTraits oneFile = traits(ContentType::File, false);
    oneFile.fileCount = 1;
    // These four apply to any non-empty target list under default conditions; QuickLook's title is
    // "Preview".
    const QStringList always{ "Copy", "Paste", "Preview", "Delete" };
    // This adds the four common titles and then reorders everything into everyVerb order, so each
    // case can list its extra titles in any order.
    const auto with = [&](QStringList more) {
        more.append(always);
        QStringList ordered;
        for (const HistoryVerb verb : everyVerb) {
            if (const QString title = historyVerbTitle(verb).remove(QChar(0x2026)); more.contains(title)) {
                ordered.append(title);
            }
        }
        return ordered;
    };
    const struct {
        const char* name;
        QList<HistoryTraits> targets;
        QStringList expected;
    } cases[] = {
        { "nothing", {}, {} },
        { "image", { traits(ContentType::Image, false) }, with({ "Save As", "Share" }) },
        { "image from a page", { fromPage }, with({ "Save As", "Share", "Open Source URL" }) },
        { "link", { traits(ContentType::URL) },
            with({ "Copy As Plain Text", "Paste As Plain Text", "Open", "Share", "Convert to Snippet" }) },
        { "file", { oneFile }, with({ "Open", "Show In File Manager", "Share" }) },
        { "two texts", { traits(ContentType::PlainText), traits(ContentType::PlainText) },
            with({ "Copy As Plain Text", "Paste As Plain Text", "Share", "Convert to Snippet" }) },
        // A colour without a title has a plain-text form but no text: copying it alone as plain text copies
        // nothing, so that item goes; the paste lists' item, the conversion and the other rules go by kind.
        { "colour without title", { traits(ContentType::Color, false) },
            with({ "Paste As Plain Text", "Convert to Snippet" }) },
        { "colour without title and data", { traits(ContentType::Color, false), traits(ContentType::Data, false) },
            with({ "Copy As Plain Text", "Paste As Plain Text", "Convert to Snippet" }) },
        { "colour", { traits(ContentType::Color) },
            with({ "Copy As Plain Text", "Paste As Plain Text", "Convert to Snippet" }) },
    };
    for (const auto& c : cases) {
        // Default conditions let Paste apply, but never Edit or Open With, which need the
        // conditions set explicitly in the next test.
        EXPECT_EQ(applying(c.targets, {}), c.expected) << c.name;
    }
}

TEST(HistoryVerb, SomeVerbsNeedTheDesktopOrOneTarget)
{
    const HistoryVerbConditions nothing{ .canPaste = false };
    const HistoryVerbConditions everything{ .canPaste = true, .canEdit = true, .hasOpenWithMenu = true };
    const QList<HistoryTraits> richText{ traits(ContentType::RTF) };
    // With canPaste false, Paste is refused even for text that would otherwise take it.
    EXPECT_FALSE(historyVerbApplies(HistoryVerb::Paste, richText, nothing));
    EXPECT_FALSE(historyVerbApplies(HistoryVerb::Edit, richText, nothing));
    EXPECT_FALSE(historyVerbApplies(HistoryVerb::OpenWith, richText, nothing));
    for (const HistoryVerb verb : { HistoryVerb::Paste, HistoryVerb::Edit, HistoryVerb::OpenWith }) {
        EXPECT_TRUE(historyVerbApplies(verb, richText, everything)) << historyVerbTitle(verb).toStdString();
    }
    // In the menu, Edit takes exactly one target, so two copies of the same rich text fail.
    EXPECT_FALSE(historyVerbApplies(HistoryVerb::Edit, richText + richText, everything));
    // A colour with no text cannot be edited, even with every condition granted.
    EXPECT_FALSE(historyVerbApplies(HistoryVerb::Edit, { traits(ContentType::Color, false) }, everything));
    EXPECT_FALSE(historyVerbApplies(HistoryVerb::Edit, { traits(ContentType::Image, false) }, everything));
}

TEST(HistoryVerb, TheToolbarDecidesByLooserRules)
{
    const HistoryTraits emptyColour = traits(ContentType::Color, false);
    const HistoryVerbConditions editor{ .canEdit = true };
    const auto onToolbar = [&](HistoryVerb verb, const QList<HistoryTraits>& targets) {
        return historyVerbApplies(verb, targets, editor, HistoryVerbPlace::Toolbar);
    };
    // Open has one rule in both places, the row's button included: a link history, whatever its scheme (opening
    // one the program does not open says so), or a file history.
    for (const ContentType kind : { ContentType::URL, ContentType::File, ContentType::Image, ContentType::PlainText,
             ContentType::RTF, ContentType::Color, ContentType::Data }) {
        // Each kind gets its natural plain-text flag, so Open is tested on realistic traits.
        const QList<HistoryTraits> targets{ traits(kind, hasPlainTextForm(kind)) };
        const bool opens = kind == ContentType::URL || kind == ContentType::File;
        EXPECT_EQ(onToolbar(HistoryVerb::Open, targets), opens) << int(kind);
        EXPECT_EQ(historyVerbApplies(HistoryVerb::Open, targets, editor), opens) << int(kind);
    }
    // Copy As Plain Text and Edit go by the kind and take several histories.
    EXPECT_TRUE(onToolbar(HistoryVerb::CopyAsPlainText, { emptyColour }));
    // The toolbar's Edit accepts two texts, where the menu's needs a single target.
    EXPECT_TRUE(onToolbar(HistoryVerb::Edit, { traits(ContentType::PlainText), traits(ContentType::PlainText) }));
    EXPECT_FALSE(onToolbar(HistoryVerb::Edit, { traits(ContentType::Image, false) }));
    // Without canEdit, Edit fails even on the toolbar.
    EXPECT_FALSE(historyVerbApplies(HistoryVerb::Edit, { emptyColour }, {}, HistoryVerbPlace::Toolbar));
    // No targets means no verb applies in either place.
    EXPECT_FALSE(onToolbar(HistoryVerb::Copy, {}));
}

TEST(HistoryTraits, HoldWhatTheRulesAskOfAHistory)
{
    HistoryMetadata twoFiles;
    twoFiles.files = QStringList{ QStringLiteral("/tmp/a"), QStringLiteral("/tmp/b") };
    HistoryMetadata fromPage;
    fromPage.sourceURL = QStringLiteral("https://example.com/cat");
    HistoryMetadata fromDisk;
    // A source URL with the file scheme does not set hasWebSource, as the last case expects plain
    // text traits.
    fromDisk.sourceURL = QStringLiteral("file:///etc/passwd");
    const struct {
        const char* name;
        History history;
        HistoryTraits expected;
    } cases[] = {
        { "text", makeHistory(ContentType::PlainText, QStringLiteral("hello")), traits(ContentType::PlainText) },
        { "colour", makeHistory(ContentType::Color, QStringLiteral("#ff0000")), traits(ContentType::Color) },
        { "colour without title", makeHistory(ContentType::Color, QString()), traits(ContentType::Color, false) },
        { "two files", makeHistory(ContentType::File, QStringLiteral("a"), twoFiles),
            { .kind = ContentType::File, .fileCount = 2 } },
        { "web link", makeHistory(ContentType::URL, QStringLiteral("https://example.org")), traits(ContentType::URL) },
        { "image from a page", makeHistory(ContentType::Image, QStringLiteral("cat"), fromPage),
            { .kind = ContentType::Image, .hasWebSource = true } },
        { "text from a file", makeHistory(ContentType::PlainText, QStringLiteral("x"), fromDisk),
            traits(ContentType::PlainText) },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HistoryTraits::of(c.history), c.expected) << c.name;
    }
}

TEST(HistoryVerbMenu, EachWindowListsItsVerbsInItsOrderUnderItsIdentifiers)
{
    const auto described = [](const QList<HistoryVerbItem>& items) {
        QMenu menu;
        // The handler ignores the verb, since only the built items are inspected.
        addHistoryVerbItems(menu, items, [](HistoryVerb) {});
        QStringList lines;
        for (const QAction* item : menu.actions()) {
            // Separators are recorded as "-" so the expected lists show where each group ends.
            if (item->isSeparator()) {
                lines.append(QStringLiteral("-"));
                continue;
            }
            // Each item's text must be exactly its verb's title, found back from the action
            // through historyVerbOf.
            EXPECT_EQ(item->text(), historyVerbTitle(*historyVerbOf(*item)));
            EXPECT_FALSE(item->icon().isNull()) << item->text().toStdString();
            lines.append(actionIdentifier(*item));
        }
        return lines;
    };
    // Each window's list is compared whole, so the order, the identifiers and the separator
    // positions all count.
    EXPECT_EQ(described(pasteStackMenuItems()),
        QStringList({ "paste", "pasteAsPlainText", "open", "showInFinder", "quickLook", "-", "deleteFromPasteStack" }));
    EXPECT_EQ(described(pasteListMenuItems()),
        QStringList({ "paste", "pasteAsPlainText", "open", "openWith", "showInFinder", "quickLook", "share", "-",
            "openSourceURL", "-", "deleteFromPasteList" }));
    EXPECT_EQ(described(historyContextMenuItems()),
        QStringList({ "copy", "paste", "copyAsPlainText", "open", "openWith", "showInFinder", "quickLook", "saveAs",
            "edit", "share", "-", "openSourceURL", "convertToSnippet", "-", "delete" }));

    // Every verb has a title and a symbol the icon table knows (or a bundled drawing of its own).
    for (const HistoryVerb verb : everyVerb) {
        EXPECT_FALSE(historyVerbTitle(verb).isEmpty());
        // symbolIcon must resolve every verb's symbol name to a non-null icon.
        EXPECT_FALSE(symbolIcon(historyVerbSymbol(verb)).isNull()) << historyVerbSymbol(verb).toStdString();
    }
    // Only titles that open a dialog end in the ellipsis character, which applying strips.
    EXPECT_EQ(historyVerbTitle(HistoryVerb::SaveAs), QStringLiteral("Save As") + QChar(0x2026));
    EXPECT_EQ(historyVerbTitle(HistoryVerb::QuickLook), u"Preview");
    EXPECT_EQ(historyVerbTitle(HistoryVerb::ShowInFinder), u"Show In File Manager");
}

TEST(HistoryVerbMenu, TheOpenItemNamesTheApplicationOfOneItemAndForgetsItForTheNextTargets)
{
    QAction open;
    const auto browser = [] { return OpenWith::OpenItem{ QStringLiteral("Open With Browser"), QIcon() }; };
    HistoryTraits oneFile{ .kind = ContentType::File, .fileCount = 1 };
    HistoryTraits twoFiles{ .kind = ContentType::File, .fileCount = 2 };
    const struct {
        const char* name;
        QList<HistoryTraits> targets;
        bool named;
    } cases[] = {
        { "a link", { traits(ContentType::URL) }, true },
        { "two links", { traits(ContentType::URL), traits(ContentType::URL) }, false },
        { "a file", { oneFile }, true },
        { "a history of two files", { twoFiles }, false },
        { "a text", { traits(ContentType::PlainText) }, false },
    };
    for (const auto& c : cases) {
        // The same action is reused across cases, so each call must also undo the name set by the
        // one before.
        configureOpenItem(open, c.targets, browser);
        // Only one link, or one history holding one file, takes the application's name; anything
        // else goes back to "Open".
        EXPECT_EQ(open.text(), c.named ? u"Open With Browser" : u"Open") << c.name;
        // The provider gives an empty icon, so the icon is null exactly when the name was taken,
        // and an unnamed item keeps an icon of its own.
        EXPECT_EQ(open.icon().isNull(), c.named) << c.name;
    }
    // The application's name is shown as written.
    const QString named = QStringLiteral("Open With ") + LiteralTextChecks::markupTitle;
    configureOpenItem(open, { traits(ContentType::URL) }, [&] { return OpenWith::OpenItem{ named, QIcon() }; });
    // The text is compared in the form the menu displays it, so the name must not be read as
    // markup or lose characters.
    EXPECT_EQ(LiteralTextChecks::shownInMenu(open.text()), named);
}
