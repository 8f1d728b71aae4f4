#include "Web/HtmlText.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

namespace {

QByteArray utf16(const QString& text, bool bigEndian, bool mark)
{
    QByteArray bytes;
    const QString written = mark ? QChar(0xfeff) + text : text;
    for (const QChar c : written) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xff);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

TEST(HtmlText, GivesTheWordsOfCopiedMarkupAsTheyRead)
{
    struct Case {
        const char* name;
        QByteArray html;
        QString text;
    };
    const Case cases[] = {
        { "a browser's fragment",
            "<html><body><!--StartFragment--><p>html answered <b>at once</b></p><!--EndFragment--></body></html>",
            QStringLiteral("html answered at once") },
        { "a fragment behind its charset", "<meta charset='utf-8'><span>Gr\xc3\xbc\xc3\x9f</span><i>e</i>",
            QStringLiteral("Gr\u00fc\u00dfe") },
        { "blocks on lines of their own", "<h1>Title</h1><p>one</p>\n\n<div><p>two</p></div>text<ul><li>a<li>b</ul>",
            QStringLiteral("Title\none\ntwo\ntext\na\nb") },
        { "line breaks count each", "a<br>b<br/><br >c", QStringLiteral("a\nb\n\nc") },
        { "table cells apart by a tab", "<table><tr><th>k</th><th>v</th></tr><tr><td>1</td><td> 2 </td></tr></table>",
            QStringLiteral("k\tv\n1\t2") },
        { "white space as one space", "  several \t\r\n spaces\n<b> and </b> tags ",
            QStringLiteral("several spaces and tags") },
        { "preformatted text keeps its spaces", "<pre>a  b\n  c</pre>d  e", QStringLiteral("a  b\n  c\nd e") },
        { "references", "&lt;tag&gt; &amp; &quot;q&quot; &#233;&#xE9;&#x1F600; caf&eacute; AT&T &amp",
            QStringLiteral("<tag> & \"q\" \u00e9\u00e9\U0001F600 caf&eacute; AT&T &") },
        { "references to no character", "&#0;&#xD800;&#99999999999;&#;&#x;",
            QStringLiteral("\ufffd\ufffd\ufffd&#;&#x;") },
        { "no-break spaces stay", "a&nbsp;&nbsp;b", QStringLiteral("a\u00a0\u00a0b") },
        { "scripts, styles, titles and comments",
            "<head><title>Page</title><style>p{}</style></head><script>"
            "var a = '</p>';</script><!-- <p>no</p> -->kept<noscript>x</noscript>",
            QStringLiteral("kept") },
        { "quoted '>' in a tag", "<a title='x > y' href=\"a>b\">link</a>", QStringLiteral("link") },
        { "a '<' that starts no tag", "1 < 2 <3 </ >", QStringLiteral("1 < 2 <3 </ >") },
        { "markup cut short", "<p>words<b cla", QStringLiteral("words") },
        { "a script never ended", "before<script>after", QStringLiteral("before") },
        { "a comment never ended", "before<!-- after", QStringLiteral("before") },
        { "no words", "<p> </p><br><img src=x>", QString() },
        { "a word processor's document ending in a NUL",
            QByteArray("<!DOCTYPE html><html><head><meta name=generator content=x></head><body><p>Quarterly</p>"
                       "<p>figures</p></body></html>")
                + '\0',
            QStringLiteral("Quarterly\nfigures") },
        { "UTF-16 with a byte-order mark", utf16(QStringLiteral("<p>wide \u00e9</p>"), false, true),
            QStringLiteral("wide \u00e9") },
        { "UTF-16 big-endian without a mark", utf16(QStringLiteral("<p>wide</p>"), true, false),
            QStringLiteral("wide") },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HtmlText::plainText(c.html), c.text) << c.name;
    }
}

// Markup past the bound is not read: the text ends with what came before it.
TEST(HtmlText, ReadsOnlyTheBeginningOfLongerMarkup)
{
    QByteArray html = "<p>" + QByteArray(HtmlText::maxInputBytes - 3, 'w');
    html += "</p><p>past the bound</p>";
    const QString text = HtmlText::plainText(html);
    EXPECT_EQ(text.size(), HtmlText::maxInputBytes - 3);
    EXPECT_FALSE(text.contains(QStringLiteral("past")));
}

} // namespace
