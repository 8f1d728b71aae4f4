#pragma once

#include <QByteArray>

// Large inputs that once took the parsers seconds to minutes, written out here rather than stored. The
// tests read them and check what comes out; bench/parser_bench times them.
namespace HostileInputs {

// "<div>" times `count`, with neither <body> nor </head> to say where the head ends.
inline QByteArray deepNestingPage(qsizetype count)
{
    return QByteArray("<div>").repeated(count);
}

// One <link> with `count` distinct attributes.
inline QByteArray manyAttributesPage(int count)
{
    QByteArray page = "<link ";
    for (int i = 0; i < count; ++i) {
        page += 'a' + QByteArray::number(i) + "=x ";
    }
    return page + '>';
}

// `count` icon links, each to its own address "/0", "/1", ...
inline QByteArray manyIconsPage(int count)
{
    QByteArray page;
    for (int i = 0; i < count; ++i) {
        page += "<link rel=icon href=/" + QByteArray::number(i) + '>';
    }
    return page;
}

// "<b><i><u><s>" times `count`: formatting elements the parser must keep reopening.
inline QByteArray formattingElementsPage(qsizetype count)
{
    return QByteArray("<b><i><u><s>").repeated(count);
}

// A font table of `fonts` fonts named "F0", "F1", ..., then `switches` one-letter runs "x", each in the
// next font in turn.
inline QByteArray manyFontsRtf(int fonts, int switches)
{
    QByteArray rtf = "{\\rtf1{\\fonttbl";
    for (int i = 0; i < fonts; ++i) {
        rtf += "{\\f" + QByteArray::number(i) + " F" + QByteArray::number(i) + ";}";
    }
    rtf += '}';
    for (int i = 0; i < switches; ++i) {
        rtf += "{\\f" + QByteArray::number(i % fonts) + " x}";
    }
    return rtf + '}';
}

} // namespace HostileInputs
