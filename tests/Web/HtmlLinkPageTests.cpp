#include "Web/HtmlLinkPage.h"

#include "HostileInputs.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QUrl pageURL(QStringLiteral("https://example.org/articles/page.html"));

struct TitleCase {
    const char* name;
    QByteArray html;
    QByteArray contentType;
    std::optional<QString> title;
};

class HtmlLinkPageTitle : public ::testing::TestWithParam<TitleCase> { };

TEST_P(HtmlLinkPageTitle, ReadsTheTitle)
{
    EXPECT_EQ(HtmlLinkPage::parse(GetParam().html, pageURL, GetParam().contentType).title, GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Pages, HtmlLinkPageTitle,
    ::testing::Values(TitleCase{ "WhitespaceCollapsedAndEntitiesDecoded",
                          "<html><head><title>\n   Fish &amp;\tChips  &#8211; Menu\n</title></head></html>", {},
                          QStringLiteral("Fish & Chips \u2013 Menu") },
        TitleCase{ "OpenGraphWhenNoTitle", "<head><meta property=\"og:title\" content=\" Shared  page \"></head>", {},
            QStringLiteral("Shared page") },
        TitleCase{ "OpenGraphWhenTitleIsBlank",
            "<head><title>  </title><meta property=\"OG:TITLE\" content=\"Fallback\"></head>", {},
            QStringLiteral("Fallback") },
        TitleCase{ "TitleBeatsOpenGraph",
            "<head><meta property=\"og:title\" content=\"Social\"><title>Proper</title></head>", {},
            QStringLiteral("Proper") },
        TitleCase{ "NoneWithoutEither", "<html><head></head><body>Just text</body></html>", {}, std::nullopt },
        TitleCase{ "DrawingTitlesDoNotNameThePage", "<html><svg><title>Circle</title></svg></html>", {}, std::nullopt },
        TitleCase{ "CutOffInsideTheTitle", "<html><head><title>Partial tit", {}, QStringLiteral("Partial tit") },
        TitleCase{ "CharsetFromContentType", "<title>Caf\xe9</title>", "text/html; charset=ISO-8859-1",
            QStringLiteral("Caf\u00e9") },
        TitleCase{ "CharsetFromMetaTag", "<meta charset=\"windows-1252\"><title>\x93Quoted\x94</title>", {},
            QStringLiteral("\u201cQuoted\u201d") },
        TitleCase{ "UndeclaredUtf8",
            "<title>Stra\xc3\x9f"
            "e</title>",
            {}, QStringLiteral("Stra\u00dfe") },
        TitleCase{ "UndeclaredLegacyBytes", "<title>Caf\xe9</title>", {}, QStringLiteral("Caf\u00e9") },
        TitleCase{ "BinaryGarbage", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "image/png", std::nullopt }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct IconCase {
    const char* name;
    QByteArray html;
    QStringList icons;
};

class HtmlLinkPageIcons : public ::testing::TestWithParam<IconCase> { };

TEST_P(HtmlLinkPageIcons, ListsDeclaredIcons)
{
    QStringList icons;
    for (const QUrl& url : HtmlLinkPage::parse(GetParam().html, pageURL).iconURLs) {
        icons.append(url.toString());
    }
    EXPECT_EQ(icons, GetParam().icons);
}

INSTANTIATE_TEST_SUITE_P(Pages, HtmlLinkPageIcons,
    ::testing::Values(
        IconCase{ "AppleTouchKindsFirstThenDocumentOrder",
            "<head>"
            "<link rel=\"icon\" href=\"/a.png\">"
            "<link rel=\"shortcut icon\" href=\"b.ico\">"
            "<link rel=\"apple-touch-icon-precomposed\" href=\"//cdn.example.org/c.png\">"
            "<link rel=\"stylesheet\" href=\"style.css\">"
            "<link rel=\"Apple-Touch-Icon\" sizes=\"180x180\" href=\"https://example.org/d.png\">"
            "<link rel=\"ICON\" href=\"/a.png\">"
            "</head>",
            { QStringLiteral("https://cdn.example.org/c.png"), QStringLiteral("https://example.org/d.png"),
                QStringLiteral("https://example.org/a.png"), QStringLiteral("https://example.org/articles/b.ico") } },
        IconCase{ "OnlyWebAddresses",
            "<head>"
            "<link rel=\"icon\" href=\"data:image/png;base64,iVBORw0KGgo=\">"
            "<link rel=\"icon\" href=\"javascript:alert(1)\">"
            "<link rel=\"icon\" href=\"file:///etc/passwd\">"
            "<link rel=\"icon\" href=\"\">"
            "<link rel=\"icon\" href=\"  /spaced.png  \">"
            "</head>",
            { QStringLiteral("https://example.org/spaced.png") } },
        IconCase{ "RelativeToBaseHref", "<head><base href=\"/static/\"><link rel=\"icon\" href=\"i.png\"></head>",
            { QStringLiteral("https://example.org/static/i.png") } },
        IconCase{ "AbsoluteBaseHref",
            "<head><base href=\"http://assets.example.net/v2/\"><link rel=\"icon\" href=\"i.png\"></head>",
            { QStringLiteral("http://assets.example.net/v2/i.png") } },
        IconCase{ "BaseHrefThatIsNoWebAddressIsIgnored",
            "<head><base href=\"javascript:void(0)\"><link rel=\"icon\" href=\"/i.png\"></head>",
            { QStringLiteral("https://example.org/i.png") } },
        IconCase{ "NoneDeclared", "<head><title>Plain</title></head>", {} }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(HtmlLinkPage, SurvivesDeeplyNestedMarkup)
{
    // Hundreds of thousands of open elements used to overflow the stack when the tree was freed.
    QByteArray html = "<title>Deep</title><link rel=icon href=/i.png>";
    html += QByteArray("<q>").repeated(700'000);
    const HtmlLinkPage page = HtmlLinkPage::parse(html, pageURL);
    EXPECT_EQ(page.title, QStringLiteral("Deep"));
    EXPECT_EQ(page.iconURLs, QList<QUrl>{ QUrl(QStringLiteral("https://example.org/i.png")) });
}

QStringList iconTargets(const HtmlLinkPage& page)
{
    QStringList targets;
    for (const QUrl& url : page.iconURLs) {
        targets.append(url.path());
    }
    return targets;
}

QStringList numberedTargets(int count)
{
    QStringList targets;
    for (int i = 0; i < count; ++i) {
        targets.append(QStringLiteral("/%1").arg(i));
    }
    return targets;
}

// Pages that once took the parser seconds to minutes. Whatever follows it, a head that comes first is
// read; what lies beyond the bounds is not.
TEST(HtmlLinkPage, HostilePagesGiveWhatTheirHeadHolds)
{
    using namespace HostileInputs;
    constexpr qsizetype fetchCap = 2 * 1024 * 1024;
    struct Case {
        const char* name;
        QByteArray page;
        QStringList icons; // of the page alone
    };
    const Case cases[] = {
        { "html-deep-nesting", deepNestingPage(100'000), {} },
        { "html-deep-nesting at the fetch cap", deepNestingPage(fetchCap / 5), {} },
        { "html-many-attributes", manyAttributesPage(80'000), {} },
        { "html-many-icons", manyIconsPage(40'000), numberedTargets(32) },
        { "html-many-icons, 78,000", manyIconsPage(78'000), numberedTargets(32) },
        { "html-formatting-elements", formattingElementsPage(90'000), {} },
        { "html-formatting-elements at the fetch cap", formattingElementsPage(fetchCap / 12), {} },
    };
    const QByteArray head = "<title>Hostile</title><link rel=apple-touch-icon href=/first.png>";
    for (const Case& c : cases) {
        const HtmlLinkPage alone = HtmlLinkPage::parse(c.page, pageURL);
        EXPECT_EQ(alone.title, std::nullopt) << c.name;
        EXPECT_EQ(iconTargets(alone), c.icons) << c.name;

        const HtmlLinkPage withHead = HtmlLinkPage::parse(head + c.page, pageURL);
        EXPECT_EQ(withHead.title, QStringLiteral("Hostile")) << c.name;
        const QStringList icons = iconTargets(withHead);
        ASSERT_FALSE(icons.isEmpty()) << c.name;
        EXPECT_EQ(icons.first(), QStringLiteral("/first.png")) << c.name;
    }
}

TEST(HtmlLinkPage, KeepsEachIconOnceAndNoMoreThanAskedFor)
{
    QByteArray page;
    for (int i = 0; i < 50; ++i) {
        page += "<link rel=icon href=/same.png><link rel=icon href=https://example.org/same.png>";
    }
    page += "<link rel=icon href=/other.png>" + HostileInputs::manyIconsPage(1000);
    EXPECT_EQ(
        iconTargets(HtmlLinkPage::parse(page, pageURL, {}, 4)), (QStringList{ "/same.png", "/other.png", "/0", "/1" }));
    EXPECT_EQ(iconTargets(HtmlLinkPage::parse(page, pageURL, {}, 0)), QStringList());
}

TEST(HtmlLinkPage, ReadsOnlyTheBoundedBeginningOfAPage)
{
    const QByteArray title = "<title>Late</title>";
    const QByteArray comment = "<!--" + QByteArray(HtmlLinkPage::maxParsedBytes, ' ') + "-->";
    const QByteArray metas = QByteArray("<meta>").repeated(HtmlLinkPage::maxElements);
    EXPECT_EQ(HtmlLinkPage::parse(metas + title, pageURL).title, std::nullopt);
    EXPECT_EQ(HtmlLinkPage::parse(metas.chopped(6) + title, pageURL).title, QStringLiteral("Late"));
    EXPECT_EQ(HtmlLinkPage::parse(comment + title, pageURL).title, std::nullopt);
    EXPECT_EQ(HtmlLinkPage::parse(title + comment, pageURL).title, QStringLiteral("Late"));
}

} // namespace
