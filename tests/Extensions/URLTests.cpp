#include "Extensions/DisplayHost.h"
#include "Extensions/LenientURL.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(LenientURL, ParsesOnlyTextThatCarriesAScheme)
{
    struct Case {
        const char* text;
        const char* encoded; // nullptr: no URL
    };
    const Case cases[] = {
        { "https://a.b/c", "https://a.b/c" },
        { "mailto:x@y.z", "mailto:x@y.z" },
        { "ftp://files.example.org/pub", "ftp://files.example.org/pub" },
        { "http://a.b/{x}", "http://a.b/%7Bx%7D" }, // refused by the strict parse, mended by the tolerant one
        { "example.com", nullptr }, // no scheme is ever added
        { "www.example.com/path", nullptr },
        { "", nullptr },
        // Spaces: only text that starts with a lower-case web scheme gets the encoded retry.
        { "http://a.b/c d", "http://a.b/c%20d" },
        { "https://a.b/search?q=a b&x=1", "https://a.b/search?q=a%20b&x=1" },
        { "http://a.b/100% sure", "http://a.b/100%25%20sure" },
        { "HTTP://a.b/c d", nullptr },
        { "Https://a.b/c d", nullptr },
        { "foo://a.b/c d", nullptr },
        { "see http://a.b for more", nullptr },
    };
    for (const auto& c : cases) {
        const auto url = lenientURL(QString::fromUtf8(c.text));
        if (c.encoded == nullptr) {
            EXPECT_FALSE(url.has_value()) << c.text << " gave " << url->toString().toStdString();
        } else {
            ASSERT_TRUE(url.has_value()) << c.text;
            EXPECT_EQ(url->toEncoded(), QByteArray(c.encoded)) << c.text;
        }
    }
}

TEST(IsURL, NeedsTheSchemeSeparatorOrAMessageLink)
{
    struct Case {
        const char* text;
        bool urlLike;
    };
    const Case cases[] = {
        { "https://a.b/c", true },
        { "http://a.b/c d", true },
        { "message:%3C1234@mail.example.com%3E", true },
        { "mailto:x@y.z", false }, // parses with a scheme, but has no "://"
        { "Message:%3C1234@x%3E", false }, // the message prefix is case-sensitive
        { "tel:+123456", false },
        { "example.com", false },
        { "see http://a.b for more", false },
        { "://", false },
        { "", false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isURL(QString::fromUtf8(c.text)), c.urlLike) << c.text;
    }
}

TEST(DisplayHost, GivesTheShortTargetOfALink)
{
    struct Case {
        const char* url;
        const char* host; // nullptr: none
    };
    const Case cases[] = {
        { "https://www.Example.com/a?b", "example.com" },
        { "HTTP://News.Example.org", "news.example.org" },
        { "https://wwwexample.com", "wwwexample.com" },
        { "https://sub.www.example.com", "sub.www.example.com" },
        // Only "www." written in lower case is dropped; written otherwise it stays, lower-cased.
        { "https://WWW.Example.com/a", "www.example.com" },
        { "https://Www.example.com", "www.example.com" },
        { "https://user@www.example.com:8080/a", "example.com" },
        { "https://WWW@www.example.com", "example.com" }, // user information is not the host
        // A host of nothing but "www." leaves no label to show.
        { "https://www./path", nullptr },
        { "http://WWW.", "www." },
        { "mailto:x@y.z", "mailto" },
        { "ftp://files.example.org/pub", "ftp" }, // not a web URL: its scheme
        { "https:relative/path", "https" }, // web scheme without a host: its scheme
        { "john.doe+tag@mail.example.com", "mail.example.com" },
        { "a@b", nullptr }, // no top-level domain
        { "john@example.com/x", nullptr }, // the whole text must be the address
        { "not an address", nullptr },
        { "", nullptr },
    };
    for (const auto& c : cases) {
        const auto host = displayHost(QString::fromUtf8(c.url));
        if (c.host == nullptr) {
            EXPECT_FALSE(host.has_value()) << c.url << " gave " << host->toStdString();
        } else {
            EXPECT_EQ(host, QString::fromUtf8(c.host)) << c.url;
        }
    }
}
