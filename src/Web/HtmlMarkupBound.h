#pragma once

#include <QByteArrayView>

// How much of a page's markup may be handed to the HTML parser. Gumbo spends time growing with the square
// of some shapes of markup: the depth of nested elements, the attributes of one element, and formatting
// elements it must reopen after every paragraph. This scanner walks the tags the way the parser's
// tokenizer does and finds the first one past the bounds; the page is parsed only up to there.
//
// The scan may see tags where the parser sees none (it then stops early, which only costs what came
// after), but never the other way round: text the scan passes over as a script, a style sheet, a title
// or a comment is text to the parser too.
class HtmlMarkupBound final {
public:
    struct Limits {
        int maxDepth = 0; // open elements; end tags the parser may infer are not counted as closing
        int maxElements = 0; // start tags
        int maxAttributes = 0; // attributes on one tag
    };

    // The length of the longest beginning of `html` within the limits, cut just before the first tag that
    // would exceed one, or before the first formatting element (<a>, <b>, <font>, <i> and the like), which
    // no head holds. The whole length when nothing is exceeded.
    static qsizetype boundedLength(QByteArrayView html, const Limits& limits);

    // Where `lowerCaseNeedle` first occurs in `html` at or after `from`, ASCII letters compared without
    // case, as the tokenizer compares tag names; -1 when it does not.
    static qsizetype indexOfIgnoringCase(QByteArrayView html, QByteArrayView lowerCaseNeedle, qsizetype from = 0);
};
