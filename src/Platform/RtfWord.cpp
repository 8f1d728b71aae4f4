/*
 * Maps an RTF control word's letters to its keyword and, for some words, a fixed value such as a
 * code page, an alignment flag or a character, through a static table built on first use.
 */
#include "Platform/RtfWord.h"

#include <qnamespace.h>

#include <string_view>
#include <unordered_map>

const RtfWord* RtfWord::find(QByteArrayView letters)
{
    using K = Keyword;
    // Built once on first call; the keys view string literals, so they stay valid as long as the
    // map. \ansi, \mac, \pc and \pca carry their page, \ql to \qj carry Qt alignment flags, and
    // the character words carry their UTF-16 unit, for example 0x2014 for \emdash. \ansicpg has
    // the same kind as \ansi but no value of its own, and the underline and background families
    // each map many words to one keyword.
    static const std::unordered_map<std::string_view, RtfWord> words = {
        {"ansi", {K::CodePage, 1252}}, {"mac", {K::CodePage, 10000}}, {"pc", {K::CodePage, 437}},
        {"pca", {K::CodePage, 850}}, {"ansicpg", {K::CodePage}}, {"deff", {K::DefaultFont}},
        {"fonttbl", {K::FontTable}}, {"colortbl", {K::ColorTable}}, {"f", {K::Font}},
        {"fcharset", {K::FontCharset}}, {"cpg", {K::FontCodePage}}, {"red", {K::Red}}, {"green", {K::Green}},
        {"blue", {K::Blue}},

        {"b", {K::Bold}}, {"i", {K::Italic}}, {"ul", {K::Underline}}, {"uld", {K::Underline}},
        {"uldash", {K::Underline}}, {"uldashd", {K::Underline}}, {"uldashdd", {K::Underline}},
        {"uldb", {K::Underline}}, {"ulhwave", {K::Underline}}, {"ulldash", {K::Underline}},
        {"ulth", {K::Underline}}, {"ulthd", {K::Underline}}, {"ulthdash", {K::Underline}},
        {"ulthdashd", {K::Underline}}, {"ulthdashdd", {K::Underline}}, {"ulthldash", {K::Underline}},
        {"ululdbwave", {K::Underline}}, {"ulw", {K::Underline}}, {"ulwave", {K::Underline}},
        {"ulnone", {K::UnderlineNone}}, {"strike", {K::Strike}}, {"striked", {K::Strike}},
        {"fs", {K::FontSize}}, {"cf", {K::Foreground}}, {"cb", {K::Background}}, {"highlight", {K::Background}},
        {"chcbpat", {K::Background}}, {"v", {K::Hidden}}, {"plain", {K::Plain}}, {"u", {K::Unicode}},
        {"uc", {K::UnicodeSkip}}, {"bin", {K::Binary}},

        {"tab", {K::Character, '\t'}}, {"cell", {K::Character, '\t'}}, {"nestcell", {K::Character, '\t'}},
        {"line", {K::Character, 0x2028}}, {"emdash", {K::Character, 0x2014}},
        {"endash", {K::Character, 0x2013}}, {"emspace", {K::Character, 0x2003}},
        {"enspace", {K::Character, 0x2002}}, {"qmspace", {K::Character, 0x2005}},
        {"bullet", {K::Character, 0x2022}}, {"lquote", {K::Character, 0x2018}},
        {"rquote", {K::Character, 0x2019}}, {"ldblquote", {K::Character, 0x201C}},
        {"rdblquote", {K::Character, 0x201D}}, {"zwj", {K::Character, 0x200D}},
        {"zwnj", {K::Character, 0x200C}}, {"zwbo", {K::Character, 0x200B}}, {"ltrmark", {K::Character, 0x200E}},
        {"rtlmark", {K::Character, 0x200F}},

        {"pard", {K::ParagraphDefault}}, {"ql", {K::Align, Qt::AlignLeft}}, {"qc", {K::Align, Qt::AlignHCenter}},
        {"qr", {K::Align, Qt::AlignRight}}, {"qj", {K::Align, Qt::AlignJustify}}, {"par", {K::ParagraphEnd}},
        {"sect", {K::ParagraphEnd}}, {"page", {K::ParagraphEnd}}, {"row", {K::ParagraphEnd}},
        {"nestrow", {K::ParagraphEnd}},

        {"field", {K::Field}}, {"fldinst", {K::FieldInstruction}}, {"fldrslt", {K::FieldResult}},

        // Groups whose content is never text of the document: metadata, styles, pictures, embedded
        // objects, page furniture, notes, list definitions and the XML parts newer word processors add.
        {"info", {K::SkipDestination}}, {"stylesheet", {K::SkipDestination}}, {"pict", {K::SkipDestination}},
        {"object", {K::SkipDestination}}, {"objdata", {K::SkipDestination}}, {"header", {K::SkipDestination}},
        {"headerl", {K::SkipDestination}}, {"headerr", {K::SkipDestination}}, {"headerf", {K::SkipDestination}},
        {"footer", {K::SkipDestination}}, {"footerl", {K::SkipDestination}}, {"footerr", {K::SkipDestination}},
        {"footerf", {K::SkipDestination}}, {"footnote", {K::SkipDestination}}, {"annotation", {K::SkipDestination}},
        {"listtable", {K::SkipDestination}}, {"listoverridetable", {K::SkipDestination}},
        {"themedata", {K::SkipDestination}}, {"colorschememapping", {K::SkipDestination}},
        {"latentstyles", {K::SkipDestination}}, {"datastore", {K::SkipDestination}},
        {"xmlnstbl", {K::SkipDestination}}, {"generator", {K::SkipDestination}}, {"filetbl", {K::SkipDestination}},
        {"revtbl", {K::SkipDestination}}, {"rsidtbl", {K::SkipDestination}}, {"pgdsctbl", {K::SkipDestination}},
        {"pn", {K::SkipDestination}}, {"nonshppict", {K::SkipDestination}}, {"shpinst", {K::SkipDestination}},
        {"do", {K::SkipDestination}}, {"xe", {K::SkipDestination}}, {"tc", {K::SkipDestination}},
        {"txe", {K::SkipDestination}}, {"rxe", {K::SkipDestination}}, {"template", {K::SkipDestination}},
        {"docvar", {K::SkipDestination}}, {"userprops", {K::SkipDestination}}, {"mmathPr", {K::SkipDestination}},
        {"bkmkstart", {K::SkipDestination}}, {"bkmkend", {K::SkipDestination}}, {"ftnsep", {K::SkipDestination}},
        {"ftnsepc", {K::SkipDestination}}, {"ftncn", {K::SkipDestination}}, {"aftnsep", {K::SkipDestination}},
        {"aftnsepc", {K::SkipDestination}}, {"aftncn", {K::SkipDestination}}, {"author", {K::SkipDestination}},
        {"operator", {K::SkipDestination}}, {"title", {K::SkipDestination}}, {"subject", {K::SkipDestination}},
        {"keywords", {K::SkipDestination}}, {"comment", {K::SkipDestination}}, {"doccomm", {K::SkipDestination}},
    };
    // Exact, case-sensitive match on the letters alone; the view is not null-terminated, so its
    // size is passed along.
    const auto found = words.find(std::string_view(letters.data(), size_t(letters.size())));
    // The pointer is into the static map and stays valid for the rest of the program; null means
    // the word is not listed.
    return found == words.end() ? nullptr : &found->second;
}
