#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// What a link preview needs from a web page: its title and the icons it declares.
struct HtmlLinkPage {
    // Only the beginning of a page is parsed, where its head is: the bytes before "<body" or "</head", at
    // most maxParsedBytes of them, and no further than the first tag that would make the markup more than
    // maxDepth elements deep, hold more than maxElements elements, or carry more than maxAttributes
    // attributes. So any page, whatever its shape, is parsed in a few milliseconds.
    static constexpr qsizetype maxParsedBytes = 256 * 1024;
    static constexpr int maxDepth = 128;
    static constexpr int maxElements = 4096;
    static constexpr int maxAttributes = 32;

    // The <title> text, whitespace collapsed; the og:title meta property when there is no usable <title>.
    std::optional<QString> title;
    // Absolute http(s) addresses of the declared icons, without duplicates and at most the `maxIcons`
    // asked for: "apple-touch-icon" kinds first, then the others, each group in document order.
    QList<QUrl> iconURLs;

    // Parses the page (possibly cut off) fetched from `pageURL`, the address after any redirects, which
    // relative icon addresses resolve against unless the page has a <base href>. `contentType` is the
    // Content-Type header, whose charset is honoured. Never fails: unreadable input gives an empty page.
    static HtmlLinkPage parse(
        const QByteArray& html, const QUrl& pageURL, const QByteArray& contentType = {}, qsizetype maxIcons = 32);
};
