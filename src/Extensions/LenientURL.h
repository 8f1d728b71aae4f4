#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The one way text becomes a URL. It never adds a scheme: text without one, such as a bare host
// ("example.com"), gives none. Steps, the first that yields a URL with a scheme wins:
//  1. a strict parse (QUrl::StrictMode);
//  2. a tolerant parse (QUrl::TolerantMode) of text without white space or control characters;
//  3. text beginning with "https://" or "http://" (case-sensitive) is percent-encoded with the
//     characters allowed in a query left as they are, and the result goes through step 2.
// QUrl's tolerant mode would quietly encode spaces itself; step 2 refuses them so that a sentence that
// merely starts with a link's scheme is not taken as one link, and spaces are only accepted through the
// explicit web-address retry of step 3.
std::optional<QUrl> lenientURL(const QString& text);

// Whether captured text reads as a link: it must contain "://" or begin with "message:"
// (case-sensitive), and lenientURL must accept it. So "mailto:x@y.z" is not URL-like text.
bool isURL(const QString& text);
