#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// True when the URL's scheme is "http" or "https" (in any case).
bool isWebURL(const QUrl& url);

// The short target text shown beside a link written as `urlText` (a history's title, a page address),
// first rule that applies:
//  - a web URL with a host: the host, lower-cased, without a leading "www." as written in lower case (a
//    host written "WWW." keeps it and is only lower-cased); none when nothing is left;
//  - a URL with a scheme: the scheme ("mailto" for a mailto: URL);
//  - a scheme-less text that is an e-mail address as a whole: the domain after the last "@";
//  - otherwise none.
// It takes the text, not a QUrl, because QUrl folds a host to lower case when it parses it.
std::optional<QString> displayHost(const QString& urlText);
