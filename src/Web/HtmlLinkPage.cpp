#include "Web/HtmlLinkPage.h"

#include "Web/HtmlMarkupBound.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <gumbo.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Titles and icon links live in the head, so only the part before the body is parsed when the page marks
// it, and never more than the cap.
QByteArray headPart(const QByteArray& html)
{
    const QByteArrayView capped = QByteArrayView(html).first(std::min(html.size(), HtmlLinkPage::maxParsedBytes));
    qsizetype end = capped.size();
    for (const char* marker : { "<body", "</head" }) {
        const qsizetype at = HtmlMarkupBound::indexOfIgnoringCase(capped, marker);
        if (at >= 0) {
            end = std::min(end, at);
        }
    }
    return capped.first(end).toByteArray();
}

std::optional<QByteArray> declaredCharset(const QByteArray& html, const QByteArray& contentType)
{
    static const QRegularExpression charsetPattern(
        QStringLiteral(R"(charset\s*=\s*["']?([A-Za-z0-9._:-]+))"), QRegularExpression::CaseInsensitiveOption);
    auto match = charsetPattern.match(QString::fromLatin1(contentType));
    if (!match.hasMatch()) {
        // Browsers look for a <meta charset> in the first 1024 bytes.
        match = charsetPattern.match(QString::fromLatin1(html.left(1024)));
    }
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1).toLatin1();
}

// Gumbo reads UTF-8 only.
QByteArray asUtf8(const QByteArray& html, const QByteArray& contentType)
{
    const std::optional<QByteArray> charset = declaredCharset(html, contentType);
    QStringDecoder decoder;
    if (charset) {
        decoder = QStringDecoder(charset->constData());
    } else {
        QStringDecoder strict(QStringDecoder::Utf8);
        const QString decoded = strict.decode(html); // the decoder only runs when its result is taken
        // Undeclared pages that are not UTF-8 are read as the web's legacy default.
        if (strict.hasError()) {
            decoder = QStringDecoder("windows-1252");
        }
    }
    if (!decoder.isValid() || decoder.name() == QByteArrayView("UTF-8")) {
        return html;
    }
    return QString(decoder.decode(html)).toUtf8();
}

QString attribute(const GumboElement& element, const char* name)
{
    const GumboAttribute* found = gumbo_get_attribute(&element.attributes, name);
    return found ? QString::fromUtf8(found->value) : QString();
}

QString textOf(const GumboElement& element)
{
    QString text;
    for (unsigned int i = 0; i < element.children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(element.children.data[i]);
        if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE) {
            text += QString::fromUtf8(child->v.text.text);
        }
    }
    return text.simplified();
}

bool isAppleTouchIcon(const QStringList& relTokens)
{
    return relTokens.contains(QStringLiteral("apple-touch-icon"))
        || relTokens.contains(QStringLiteral("apple-touch-icon-precomposed"));
}

// What the walk over the document collects, before relative addresses are resolved.
struct PageFacts {
    QString title;
    QString openGraphTitle;
    std::optional<QString> baseHref;
    QStringList appleTouchIconHrefs;
    QStringList otherIconHrefs;

    void note(const GumboElement& element)
    {
        switch (element.tag) {
        case GUMBO_TAG_TITLE:
            if (title.isEmpty()) {
                title = textOf(element);
            }
            break;
        case GUMBO_TAG_META:
            if (openGraphTitle.isEmpty() && attribute(element, "property").toLower() == QStringLiteral("og:title")) {
                openGraphTitle = attribute(element, "content").simplified();
            }
            break;
        case GUMBO_TAG_BASE:
            if (!baseHref && gumbo_get_attribute(&element.attributes, "href")) {
                baseHref = attribute(element, "href").trimmed();
            }
            break;
        case GUMBO_TAG_LINK:
            noteLink(element);
            break;
        default:
            break;
        }
    }

    void noteLink(const GumboElement& element)
    {
        const QStringList rel = attribute(element, "rel").toLower().simplified().split(u' ', Qt::SkipEmptyParts);
        const QString href = attribute(element, "href").trimmed();
        if (href.isEmpty()) {
            return;
        }
        if (isAppleTouchIcon(rel)) {
            appleTouchIconHrefs.append(href);
        } else if (rel.contains(QStringLiteral("icon"))) {
            otherIconHrefs.append(href);
        }
    }
};

PageFacts collectFacts(const GumboNode* root)
{
    PageFacts facts;
    std::vector<const GumboNode*> pending{ root };
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) {
            continue;
        }
        const GumboElement& element = node->v.element;
        // An <svg> has <title> elements of its own; they do not name the page.
        if (element.tag_namespace == GUMBO_NAMESPACE_HTML) {
            facts.note(element);
        }
        // Children are pushed last-first so the document order is kept.
        for (unsigned int i = element.children.length; i > 0; --i) {
            pending.push_back(static_cast<const GumboNode*>(element.children.data[i - 1]));
        }
    }
    return facts;
}

bool isWebURL(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"));
}

// Each group's icons in document order, the apple-touch kinds first, without duplicates; collecting stops
// once `maxIcons` are kept.
QList<QUrl> resolvedIcons(const PageFacts& facts, const QUrl& pageURL, qsizetype maxIcons)
{
    QUrl base = pageURL;
    if (facts.baseHref) {
        const QUrl declared = pageURL.resolved(QUrl(*facts.baseHref));
        if (isWebURL(declared)) {
            base = declared;
        }
    }
    QList<QUrl> icons;
    QSet<QUrl> kept;
    for (const QStringList* hrefs : { &facts.appleTouchIconHrefs, &facts.otherIconHrefs }) {
        for (const QString& href : *hrefs) {
            if (icons.size() >= maxIcons) {
                return icons;
            }
            const QUrl icon = base.resolved(QUrl(href));
            if (isWebURL(icon) && !kept.contains(icon)) {
                kept.insert(icon);
                icons.append(icon);
            }
        }
    }
    return icons;
}

// The part of the page that is parsed, as UTF-8 (see HtmlLinkPage's bounds).
QByteArray parsedPart(const QByteArray& html, const QByteArray& contentType)
{
    QByteArray utf8 = asUtf8(headPart(html), contentType);
    const HtmlMarkupBound::Limits limits{ .maxDepth = HtmlLinkPage::maxDepth,
        .maxElements = HtmlLinkPage::maxElements,
        .maxAttributes = HtmlLinkPage::maxAttributes };
    utf8.truncate(HtmlMarkupBound::boundedLength(utf8, limits));
    return utf8;
}

} // namespace

HtmlLinkPage HtmlLinkPage::parse(
    const QByteArray& html, const QUrl& pageURL, const QByteArray& contentType, qsizetype maxIcons)
{
    const QByteArray utf8 = parsedPart(html, contentType);
    GumboOptions options = kGumboDefaultOptions;
    // Gumbo copies the whole stack of open elements into every parse error it records. The errors are of no
    // use here.
    options.max_errors = 0;
    const auto destroy = [&options](GumboOutput* parsed) { gumbo_destroy_output(&options, parsed); };
    const std::unique_ptr<GumboOutput, decltype(destroy)> output(
        gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size())), destroy);
    if (!output) {
        return {};
    }
    const PageFacts facts = collectFacts(output->root);

    HtmlLinkPage page;
    if (!facts.title.isEmpty()) {
        page.title = facts.title;
    } else if (!facts.openGraphTitle.isEmpty()) {
        page.title = facts.openGraphTitle;
    }
    page.iconURLs = resolvedIcons(facts, pageURL, maxIcons);
    return page;
}
