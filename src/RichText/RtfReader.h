#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

class QTextDocument;

// Reads RTF documents (stored rich-text copies and rich-text snippets) into rich text: fonts, bold, italic,
// underline, strike-through, sizes, text and background colours, links, paragraphs with their alignment,
// line breaks and tabs. Pictures, objects, styles, headers, footers and other parts that are not running
// text are left out. Every input is treated as hostile; see RtfParser for the bounds. Reading may run on a
// worker thread; the document then belongs to that thread until moved.
class RtfReader final {
public:
    // Larger input is refused rather than read: nothing a person copies comes close.
    static constexpr qsizetype maxInputBytes = qsizetype(64) * 1024 * 1024;

    // True when the bytes start with "{\rtf", after optional white space, and are at most maxInputBytes.
    static bool isRtf(QByteArrayView bytes);

    // The document the RTF describes, its default font being the RTF's default font; null when the bytes
    // are not RTF (see isRtf). A document cut off part way gives what was read up to the cut.
    static std::unique_ptr<QTextDocument> read(const QByteArray& rtf);

    // The document's text alone, each paragraph end and line break as "\n"; none when the bytes are not RTF.
    // As in read(), the mark that ends the last paragraph (word processors end every paragraph with one) adds
    // nothing: "{\rtf1 a\par}" is "a", the text a word processor offers beside it. Needs no GUI.
    static std::optional<QString> plainText(const QByteArray& rtf);
};
