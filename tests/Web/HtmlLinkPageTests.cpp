#include "Web/HtmlLinkPage.h"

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

} // namespace
