#pragma once

#include <QByteArray>

class QTextDocument;

// Writes rich text as RTF for storing (a rich-text snippet's document) and for other programs. The output
// is plain ASCII: "{\rtf1\ansi\ansicpg1252\deff0", a font table whose \f0 is the document's default font
// followed by the other fonts the text names, a colour table of the text and background colours used, then
// one \pard paragraph per block (alignment as \qc \qr \qj), separated by \par, and ended by one more \par when
// the last is empty (a reader takes a mark that ends the document for the end of the paragraph before it).
// Each run of text carries \fN \fsN \b \i \ul \strike \cfN and \cbN with \highlightN as it needs them; links
// become HYPERLINK fields, line separators \line, tabs \tab, other characters outside ASCII \uN with a "?"
// fallback.
// In running text, control characters other than tab and embedded objects such as images have no form
// here and are left out; font names and link addresses keep every character the reader keeps
// (RtfCharStyle::fontFamilyName, RtfCharStyle::linkAddress), so what the reader made reads back the same.
class RtfWriter final {
public:
    static QByteArray write(const QTextDocument& document);
};
