#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// True when the URL's scheme is "http" or "https" (in any case).
bool isWebURL(const QUrl& url);

// The short target text shown beside a link, first rule that applies:
//  - a web URL with a host: the host, lower-cased, without a leading "www."; none when nothing is left;
//  - a URL with a scheme: the scheme ("mailto" for a mailto: URL);
//  - a scheme-less URL whose whole text is an e-mail address: the domain after the "@";
//  - otherwise none.
// QUrl folds a host to lower case when it parses it, so "WWW." loses its prefix like "www." does.
std::optional<QString> displayHost(const QUrl& url);
