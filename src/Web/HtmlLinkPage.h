#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// What a link preview needs from a web page: its title and the icons it declares.
struct HtmlLinkPage {
    // The <title> text, whitespace collapsed; the og:title meta property when there is no usable <title>.
    std::optional<QString> title;
    // Absolute http(s) addresses of the declared icons, without duplicates: "apple-touch-icon" kinds first,
    // then the others, each group in document order.
    QList<QUrl> iconURLs;

    // Parses the page (possibly cut off) fetched from `pageURL`, the address after any redirects, which
    // relative icon addresses resolve against unless the page has a <base href>. `contentType` is the
    // Content-Type header, whose charset is honoured. Never fails: unreadable input gives an empty page.
    static HtmlLinkPage parse(const QByteArray& html, const QUrl& pageURL, const QByteArray& contentType = {});
};
