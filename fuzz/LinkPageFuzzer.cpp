// The link page reader on any bytes: no crash, the markup bound stays inside the page, and the icons are
// distinct web addresses, no more than asked for. The first line, when it starts with "ct:", is taken as
// the Content-Type header.
#include "FuzzSupport.h"
#include "Web/HtmlLinkPage.h"
#include "Web/HtmlMarkupBound.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray html = FuzzSupport::bytes(data, size);
    QByteArray contentType;
    if (html.startsWith("ct:")) {
        const qsizetype end = html.indexOf('\n');
        contentType = html.mid(3, end < 0 ? -1 : end - 3);
        html = end < 0 ? QByteArray() : html.mid(end + 1);
    }
    const qsizetype bound
        = HtmlMarkupBound::boundedLength(html, { .maxDepth = 4, .maxElements = 16, .maxAttributes = 3 });
    FuzzSupport::check(bound >= 0 && bound <= html.size(), QStringLiteral("bound outside the page"));

    constexpr qsizetype maxIcons = 8;
    const HtmlLinkPage page
        = HtmlLinkPage::parse(html, QUrl(QStringLiteral("https://example.com/a/b.html")), contentType, maxIcons);
    FuzzSupport::check(page.iconURLs.size() <= maxIcons, QStringLiteral("more icons than asked for"));
    QSet<QUrl> seen;
    for (const QUrl& icon : page.iconURLs) {
        const QString scheme = icon.scheme();
        FuzzSupport::check((scheme == u"http" || scheme == u"https") && !icon.host().isEmpty(),
            QStringLiteral("icon that is no web address: %1").arg(icon.toString()));
        FuzzSupport::check(!seen.contains(icon), QStringLiteral("icon listed twice: %1").arg(icon.toString()));
        seen.insert(icon);
    }
    FuzzSupport::check(!page.title || !page.title->isEmpty(), QStringLiteral("empty title"));
    return 0;
}
