#include "RichText/RtfReader.h"

#include "HostileInputs.h"
#include "RichTextRuns.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtConcurrent>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<QTextDocument> readOrFail(const QByteArray& rtf)
{
    auto document = RtfReader::read(rtf);
    EXPECT_NE(document, nullptr);
    return document;
}

// In the manner of a desktop word processor: theme, style sheet, revision table, generator and document
// information first, a picture with binary data that holds braces, Unicode with code-page fallbacks, and
// a hyperlink field with a data blob inside its instruction.
const QByteArray wordProcessorSample
    = R"RTF({\rtf1\adeflang1025\ansi\ansicpg1252\uc1\adeff0\deff0\stshfdbch31505\deflang1033
{\fonttbl{\f0\fbidi \froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;}
{\f1\fbidi \fswiss\fcharset0\fprq2{\*\panose 020b0604020202020204}Arial;}
{\f39\fbidi \fswiss\fcharset0\fprq2{\*\panose 020f0502020204030204}Calibri;}}
{\colortbl;\red0\green0\blue0;\red5\green99\blue193;\red192\green0\blue0;}
{\*\defchp \f31506\fs22 }
{\stylesheet{\ql \li0\ri0\sa160\widctlpar\rtlch\fcs1 \af0\afs22 \ltrch\fcs0 \f39\fs22\lang1033 \snext0 \sqformat Normal;}
{\*\cs10 \additive \ssemihidden Default Paragraph Font;}}
{\*\rsidtbl \rsid1\rsid2}{\*\generator Microsoft Word 16.0;}
{\info{\title Sample}{\author Someone}{\creatim\yr2024\mo1\dy2\hr3\min4}}
{\*\xmlnstbl {\xmlns1 http://schemas.example.com/office/word/2003/wordml}}\paperw12240\paperh15840
{\*\themedata 504b030414000600080000002100e9de0fbfff0000001c020000130000005b436f6e74656e745f54797065735d}
\pard\plain \ltrpar\ql \li0\ri0\sa160\widctlpar\itap0 \rtlch\fcs1 \af0\afs22 \ltrch\fcs0 \f39\fs22\lang1033 {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1 Caf\'e9 costs 5\u8364\'80, }{\rtlch\fcs1 \ab\af0 \ltrch\fcs0 \b\insrsid1 bold}{\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1  and {\uc2\u12354\'82\'a0}.}
{\*\shppict{\pict{\*\picprop}\wmetafile8\picw100\pich100 0100090000037c00000000}}{\nonshppict{\pict\pngblip\bin5 }{{}x}}
{\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid1 \par }\pard \ltrpar\qc {\field{\*\fldinst {\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid2  HYPERLINK "https://example.com/a?b=1" }{\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid2 {\*\datafield 00d0c9ea79f9bace118c8200aa004ba90b02000000}}}{\fldrslt {\rtlch\fcs1 \af0 \ltrch\fcs0 \cs15\ul\cf2\insrsid2 Example site}}}\sectd \ltrsect\linex0 {\rtlch\fcs1 \af0 \ltrch\fcs0 \cf3\insrsid2  red}{\rtlch\fcs1 \af0 \ltrch\fcs0 \insrsid2 \par }})RTF";

// In the manner of a plain-text editor's RTF: a font table without inner groups, an expanded colour table,
// formatting words on their own lines, and a backslash before a line end for each paragraph.
const QByteArray textEditorSample = R"RTF({\rtf1\ansi\ansicpg1252\cocoartf2761
\cocoatextscaling0\cocoaplatform0{\fonttbl\f0\fswiss\fcharset0 Helvetica;\f1\fnil\fcharset0 Menlo-Regular;}
{\colortbl;\red255\green255\blue255;\red251\green2\blue7;\red255\green251\blue0;}
{\*\expandedcolortbl;;\cssrgb\c100000\c14913\c0;\cssrgb\c100000\c98028\c0;}
\paperw11900\paperh16840\margl1440\margr1440\vieww11520\viewh8400\viewkind0
\pard\tx566\tx1133\pardirnatural\partightenfactor0

\f0\fs24 \cf0 Plain 
\f1\b\fs28 \cf2 \cb3 code
\f0\b0\fs24 \cf0 \cb1 \
second line})RTF";

// In the manner of an office suite on Linux: default font other than \f0, a Cyrillic font whose bytes are
// in code page 1251, an alternative font name group, a page style table, and the NUL byte its clipboard
// data ends with.
const QByteArray officeSuiteSample = R"RTF({\rtf1\ansi\deff3\adeflang1025
{\fonttbl{\f0\froman\fprq2\fcharset0 Times New Roman;}{\f3\froman\fprq2\fcharset204 Liberation Serif{\*\falt Times New Roman};}}
{\colortbl;\red0\green0\blue0;\red128\green128\blue128;}
{\stylesheet{\s0\snext0\hich\af6\dbch\af7\afs24\loch\f3\fs24 Default Paragraph Style;}}
{\*\generator LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2}
{\info{\creatim\yr2024\mo5\dy6\hr7\min8}{\revtim\yr0\mo0\dy0\hr0\min0}}
\formshade\paperh16838\paperw11906
{\*\pgdsctbl {\pgdsc0\pgdscuse451\pgwsxn11906\pghsxn16838{\*\pgdscnxt0 Default Page Style;}}}
\pard\plain \s0\rtlch\af6\afs24\alang1081 \ltrch\lang1049\langfe2052\hich\af3\loch\f3\fs24\lang1049{\loch
\'cf\'f0\'e8\'e2\'e5\'f2}{\i\loch  \'ec\'e8\'f0}
\par })RTF"
    + QByteArray(1, '\0');

} // namespace

TEST(RtfReader, ReadsAWordProcessorDocument)
{
    const auto document = readOrFail(wordProcessorSample);
    ASSERT_NE(document, nullptr);
    // Its last paragraph ends in a mark, as a word processor ends every paragraph: no empty paragraph follows.
    EXPECT_EQ(document->toPlainText(), QStringLiteral(u"Café costs 5€, bold and あ.\nExample site red"));

    const RtfCharStyle body{ .fontFamily = "Calibri", .pointSize = 11 };
    RtfCharStyle bold = body;
    bold.bold = true;
    RtfCharStyle link = body;
    link.underline = true;
    link.foreground = QColor(5, 99, 193);
    link.linkHref = "https://example.com/a?b=1";
    RtfCharStyle red = body;
    red.foreground = QColor(192, 0, 0);
    const std::vector<RichTextRun> expected = { { u"Café costs 5€, "_qs, body }, { "bold", bold },
        { u" and あ."_qs, body }, { "Example site", link }, { " red", red } };
    EXPECT_EQ(runsOf(*document), expected);
    EXPECT_EQ(alignmentsOf(*document), (std::vector<Qt::Alignment>{ Qt::AlignLeft, Qt::AlignHCenter }));
    EXPECT_EQ(document->defaultFont().family(), "Times New Roman");
}

TEST(RtfReader, ReadsATextEditorDocument)
{
    const auto document = readOrFail(textEditorSample);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->toPlainText(), "Plain code\nsecond line");

    const RtfCharStyle code{ .fontFamily = "Menlo-Regular",
        .pointSize = 14,
        .bold = true,
        .foreground = QColor(251, 2, 7),
        .background = QColor(255, 251, 0) };
    const std::vector<RichTextRun> expected = { { "Plain ", { .pointSize = 12 } }, { "code", code },
        { "second line", { .pointSize = 12, .background = Qt::white } } };
    EXPECT_EQ(runsOf(*document), expected);
    EXPECT_EQ(document->defaultFont().family(), "Helvetica");
}

TEST(RtfReader, ReadsAnOfficeSuiteDocumentInItsFontsCodePage)
{
    const auto document = readOrFail(officeSuiteSample);
    ASSERT_NE(document, nullptr);
    const std::vector<RichTextRun> expected
        = { { u"Привет"_qs, { .pointSize = 12 } }, { u" мир"_qs, { .pointSize = 12, .italic = true } } };
    EXPECT_EQ(runsOf(*document), expected);
    EXPECT_EQ(document->defaultFont().family(), "Liberation Serif");
    EXPECT_EQ(RtfReader::plainText(officeSuiteSample), u"Привет мир"_qs);
}

TEST(RtfReader, RecognisesRtfOnlyByItsOpeningGroup)
{
    struct Case {
        QByteArray bytes;
        bool rtf;
    };
    const Case cases[] = {
        { "", false },
        { "rtf1 hello", false },
        { "{\\rt", false },
        { "{\\pict}", false },
        { "x{\\rtf1 a}", false },
        { "{\\rtf", true },
        { " \t\r\n{\\rtf1 a}", true },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RtfReader::isRtf(c.bytes), c.rtf) << c.bytes.constData();
        EXPECT_EQ(RtfReader::read(c.bytes) != nullptr, c.rtf) << c.bytes.constData();
        EXPECT_EQ(RtfReader::plainText(c.bytes).has_value(), c.rtf) << c.bytes.constData();
    }
}

TEST(RtfReader, DecodesEscapesSpecialCharactersAndCodePages)
{
    struct Case {
        QByteArray rtf;
        QString text;
    };
    const Case cases[] = {
        { R"({\rtf1 a\{b\}c\\d})", R"(a{b}c\d)" },
        { R"({\rtf1 x\~y\-z\_w})", u"x\u00A0y\u00ADz\u2011w"_qs },
        { R"({\rtf1 a\tab b\line c\par d})", "a\tb\nc\nd" },
        { "{\\rtf1 a\\\nb\\\r\nc}", "a\nb\nc" },
        // The mark that ends the last paragraph adds nothing; an empty paragraph after it is a line of its own.
        { R"({\rtf1 a\par})", "a" },
        { R"({\rtf1 a\par }{\b}\pard\qc})", "a" },
        { R"({\rtf1 a\par\par})", "a\n" },
        { R"({\rtf1 \par})", "" },
        { R"({\rtf1 a\line})", "a\n" },
        { R"({\rtf1 \ldblquote x\rdblquote\emdash\bullet})", u"“x”—•"_qs },
        { R"({\rtf1 \u233?\u-10179?\u-8704?})", u"é😀"_qs },
        { R"({\rtf1 \uc0\u233 x})", u"éx"_qs },
        { R"({\rtf1 \uc2\u233 abc})", u"éc"_qs },
        { R"({\rtf1 \uc2{\u233 a}bc})", u"ébc"_qs },
        { R"({\rtf1 \u233\'e9x})", u"éx"_qs },
        { R"({\rtf1 \ansi \'80\'e9 caf)"
          "\xe9}",
            u"€é café"_qs },
        { R"({\rtf1\ansi\ansicpg1251 \'c0\'e1})", u"Аб"_qs },
        { R"({\rtf1\ansi\ansicpg932 \'82\'a0})", u"あ"_qs },
        { R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset128 Gothic;}}\f1\'82\'a0\f0\'e9})", u"あé"_qs },
        { R"({\rtf1\ansi\ansicpg99999 \'e9})", u"é"_qs },
        { R"({\rtf1 a{\v hidden}b})", "ab" },
        { R"({\rtf1 a{\*\unknown stuff{nested \}}}b})", "ab" },
        { R"({\rtf1 a{\info{\title T}}{\header H}{\footnote F}{\listtable L}b})", "ab" },
        { R"({\rtf1 a{\pict\bin5 }{{}x}b})", "ab" },
        { R"({\rtf1 a\bin3 }{}b})", "ab" },
        { R"({\rtf1 a\'zzb})", "azzb" },
        { R"({\rtf1 a\u0?b})", "ab" },
        { R"({\rtf1 \'0d\'0a\'00x\'09y\'7f\u133?})", "x\ty" },
        { R"({\rtf1 \u64976?\u65535?\u65532?})", u"\uFFFD\uFFFD\uFFFD"_qs },
        { R"({\rtf1 \u-10179?x\u-8704?})", u"\uFFFDx\uFFFD"_qs },
        { R"({\rtf1 a\u8233?b})", "a\nb" },
        { R"({\rtf1 a}}}}b})", "a" },
        { R"({\rtf1 a\cell b\row c})", "a\tb\nc" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RtfReader::plainText(c.rtf), c.text) << c.rtf.constData();
    }
}

TEST(RtfReader, ScopesCharacterFormattingToGroups)
{
    const QByteArray rtf = R"({\rtf1{\fonttbl{\f0 Base;}{\f1 Other;}}{\colortbl;\red255\green0\blue0;}
{\b\i\ul\strike\f1\fs30\cf1\cb1 all}none{\b bold\b0 off}{\ul u\ulnone n}{\highlight1 hl}{\chcbpat1 pat}
{\cf9 missing}{\b\i\fs40{\plain plain}}{\fs99999 huge}{\fs-4 neg}{\f7 unknown}})";
    const auto document = readOrFail(rtf);
    ASSERT_NE(document, nullptr);
    const RtfCharStyle all{ .fontFamily = "Other",
        .pointSize = 15,
        .bold = true,
        .italic = true,
        .underline = true,
        .strike = true,
        .foreground = Qt::red,
        .background = Qt::red };
    const std::vector<RichTextRun> expected = {
        { "all", all },
        { "none", {} },
        { "bold", { .bold = true } },
        { "off", {} },
        { "u", { .underline = true } },
        { "n", {} },
        { "hlpat", { .background = Qt::red } },
        { "missingplain", {} },
        { "huge", { .pointSize = 1638 } },
        { "negunknown", {} },
    };
    EXPECT_EQ(runsOf(*document), expected);
}

TEST(RtfReader, TurnsHyperlinkFieldsIntoLinksAndOtherFieldsIntoText)
{
    struct Case {
        QByteArray instruction;
        QString href;
    };
    const Case cases[] = {
        { R"(HYPERLINK "https://a.example/x")", "https://a.example/x" },
        { R"(HYPERLINK https://a.example/y)", "https://a.example/y" },
        { R"( hyperlink "https://a.example/z" \\o "tip")", "https://a.example/z" },
        { R"(HYPERLINK \\l "_Toc1")", "#_Toc1" },
        { R"(HYPERLINK "https://a.example/" \\l "top")", "https://a.example/#top" },
        { R"({HYPERLINK "https://a.example/\u233?"})", u"https://a.example/é"_qs },
        // rtf-unc-link-lost: a quoted address is never a switch, even when it starts with a backslash.
        { R"(HYPERLINK "\\\\srv\\share")", R"(\\srv\share)" },
        { R"(HYPERLINK "\\l" \\l "mark")", R"(\l#mark)" },
        // rtf-link-control-char: the address keeps what it holds; a quote can only stand for itself as %22.
        { R"(HYPERLINK "http://a/\'01b")", u"http://a/\u0001b"_qs },
        { R"(HYPERLINK https://a.example/"q)", "https://a.example/%22q" },
        { "HYPERLINK " + QByteArray(RtfCharStyle::maxLinkLength + 1, 'x'), "" },
        { R"(PAGE)", "" },
        { "HYPERLINK https://a.example/" + QByteArray(9000, 'x'), "" },
    };
    for (const Case& c : cases) {
        const QByteArray rtf
            = R"({\rtf1 before {\field{\*\fldinst )" + c.instruction + R"(}{\fldrslt {\ul go}{\plain  on}}} after})";
        const auto document = readOrFail(rtf);
        ASSERT_NE(document, nullptr);
        std::vector<RichTextRun> expected = { { "before ", {} }, { "go", { .underline = true, .linkHref = c.href } },
            { " on", { .linkHref = c.href } }, { " after", {} } };
        if (c.href.isEmpty()) {
            expected = { { "before ", {} }, { "go", { .underline = true } }, { " on after", {} } };
        }
        EXPECT_EQ(runsOf(*document), expected) << c.instruction.constData();
    }
}

TEST(RtfReader, FontNamesKeepWhatTheyHold)
{
    struct Case {
        const char* name;
        QByteArray rtf;
        QString defaultFamily;
        std::vector<RichTextRun> runs;
    };
    const Case cases[] = {
        { "rtf-font-name-control-char", R"({\rtf1{\fonttbl{\f0 A\'01B;}}x})", u"A\u0001B"_qs, { { "x", {} } } },
        { "rtf-font-name-fffc", R"({\rtf1{\fonttbl{\f0 A;}{\f1 B\u-4?C;}}x{\f1 y}})", "A",
            { { "x", {} }, { "y", { .fontFamily = u"B\uFFFCC"_qs } } } },
        { "white space around the name", "{\\rtf1{\\fonttbl{\\f0 A;}{\\f1 \\tab  B C\\~;}}{\\f1 y}}", "A",
            { { "y", { .fontFamily = "B C" } } } },
        // Text in another font of the default font's name is in the default font.
        { "named like the default", R"({\rtf1{\fonttbl{\f0 A;}{\f1 A;}}x{\f1 y}})", "A", { { "xy", {} } } },
    };
    for (const Case& c : cases) {
        const auto document = readOrFail(c.rtf);
        ASSERT_NE(document, nullptr) << c.name;
        EXPECT_EQ(document->defaultFont().family(), c.defaultFamily) << c.name;
        EXPECT_EQ(runsOf(*document), c.runs) << c.name;
    }
}

TEST(RtfReader, ManyFontsSwitchedOftenAreEachKept)
{
    // rtf-many-fonts at its larger size: every run is in the next of 16,384 fonts, the first being the default.
    constexpr int fonts = 16'384;
    constexpr int switches = 200'000;
    const auto document = readOrFail(HostileInputs::manyFontsRtf(fonts, switches));
    ASSERT_NE(document, nullptr);
    const std::vector<RichTextRun> runs = runsOf(*document);
    ASSERT_EQ(runs.size(), size_t(switches));
    for (const size_t i : { size_t(0), size_t(1), size_t(fonts - 1), size_t(fonts), size_t(switches - 1) }) {
        const int font = int(i % fonts);
        const RichTextRun expected{ "x", { .fontFamily = font == 0 ? QString() : QStringLiteral("F%1").arg(font) } };
        EXPECT_EQ(runs[i], expected) << i;
    }
}

TEST(RtfReader, ParagraphAlignmentIsTheOneInForceAtTheParagraphEnd)
{
    const auto document = readOrFail(R"({\rtf1\pard\qc centre\par\pard right\qr\par\pard\qj just\par\pard left})");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->toPlainText(), "centre\nright\njust\nleft");
    EXPECT_EQ(alignmentsOf(*document),
        (std::vector<Qt::Alignment>{ Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify, Qt::AlignLeft }));
}

TEST(RtfReader, SkipsGroupsNestedBeyondTheDepthLimitButReadsOnAfterThem)
{
    QByteArray rtf = "{\\rtf1 start";
    for (int depth = 2; depth <= 300; ++depth) {
        rtf += '{';
        if (depth == 200) {
            rtf += "shallow";
        }
        if (depth == 300) {
            rtf += "deep";
        }
    }
    rtf += QByteArray(299, '}') + " after}";
    EXPECT_EQ(RtfReader::plainText(rtf), "startshallow after");
}

TEST(RtfReader, ReadsOnAWorkerThread)
{
    auto future = QtConcurrent::run([] {
        auto document = RtfReader::read(R"({\rtf1{\fonttbl{\f0 A;}{\f1 B;}}{\f1\b bold} text})");
        return document ? runsOf(*document) : std::vector<RichTextRun>();
    });
    const std::vector<RichTextRun> expected = { { "bold", { .fontFamily = "B", .bold = true } }, { " text", {} } };
    EXPECT_EQ(future.result(), expected);
}
