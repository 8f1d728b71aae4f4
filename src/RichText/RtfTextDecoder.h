#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <map>

// Turns the 8-bit text of an RTF document (raw bytes and \'hh escapes) into Unicode by Windows code page
// number. Code page 1252 is built in; the others come from Qt's converters, created once per page. A page
// Qt does not know, or one beyond the first few a document uses, is read as 1252: text always comes out,
// if wrongly accented.
class RtfTextDecoder final {
public:
    static constexpr int defaultCodePage = 1252;

    QString decode(int codePage, QByteArrayView bytes);

    // The code page of a font's \fcharsetN; the document's own code page for ANSI, "default", the symbol
    // set and numbers it does not know.
    static int codePageForCharset(int charset, int documentCodePage);

private:
    QStringDecoder* decoderFor(int codePage);

    std::map<int, QStringDecoder> m_decoders; // a page that Qt lacks holds an invalid decoder
};
