#pragma once

#include <QColor>
#include <QString>

class QTextCharFormat;

// The character formatting that survives a trip through RTF. The reader builds document formats from it
// and the writer reads it back from them, so both sides agree on what "bold" or "a link" means.
struct RtfCharStyle {
    QString fontFamily{}; // empty: the document's default font
    double pointSize = 0; // 0: not given
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QColor foreground{}; // invalid: not given
    QColor background{}; // invalid: not given
    QString linkHref{}; // empty: not a link

    bool operator==(const RtfCharStyle&) const = default;

    // What a font name and a link address may hold, the same for the reader and the writer so that a
    // document written and read back is the same document. A font name has no ";" (it ends a font table
    // entry), no white space at either end, and at most maxFamilyLength characters. A link address has no
    // '"' (it would end the quoted address; "%22" stands for it) and at most maxLinkLength characters; a
    // longer one is no link (empty). Everything else, control characters and U+FFFC included, is kept.
    static constexpr qsizetype maxFamilyLength = 256;
    static constexpr qsizetype maxLinkLength = 4096;
    static QString fontFamilyName(QStringView name);
    static QString linkAddress(QStringView address);

    // Properties a document fragment does not carry stay at their "not given" values above. Sizes given in
    // pixels count at 96 pixels per inch; a weight from demi-bold up counts as bold.
    static RtfCharStyle fromFormat(const QTextCharFormat& format);
    // Sets only the properties that are given, so unformatted text keeps the document's defaults.
    QTextCharFormat toFormat() const;
};
