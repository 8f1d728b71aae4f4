// What every list shows of a row's text: the part of the title kept, and the lines it is wrapped into.
#include "Extensions/MetadataText.h"
#include "HistoryRow/HistoryRowText.h"
#include "HistoryRow/WrappedText.h"

#include "QtPrinters.h"
#include "TestFonts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <optional>

namespace {

constexpr QChar ellipsis(0x2026);

} // namespace

TEST(HistoryRowText, KeepsTheFirstCharactersTrimmedWithBlankLinesCollapsed)
{
    const struct {
        QString title;
        QString expected;
    } cases[] = {
        { QString(), QString() },
        { QStringLiteral("\n\nHello\n\n\nWorld  "), QStringLiteral("Hello\nWorld") },
        { QStringLiteral("a\r\n\r\nb\nc"), QStringLiteral("a\nb\nc") },
        { QStringLiteral("a\nb"), QStringLiteral("a\nb") },
        { QStringLiteral("  \n padded \t\n "), QStringLiteral("padded") },
        { QStringLiteral(" \n\n "), QString() },
        // The cut comes first: the spaces in front count towards it.
        { QStringLiteral("  ") + QString(600, u'x'), QString(498, u'x') },
    };
    for (const auto& [title, expected] : cases) {
        EXPECT_EQ(historyRowText(title), expected) << title.left(20).toStdString();
    }
    EXPECT_EQ(historyRowText(QString(250, u'y'), 200), QString(200, u'y'));
}

// Single line breaks are kept: a list of lines shows its first two, the second one marked as going on, and
// never the third joined onto it.
TEST(WrappedText, KeepsLineBreaksWrapsLongLinesAndEndsWhatIsLeftOverInAnEllipsis)
{
    const QFont font = QApplication::font();
    const QString words = QString(40, u'w').append(u' ').repeated(6);
    const QString b = QStringLiteral("b");
    const struct {
        QString text;
        int width;
        int maxLines;
        QStringList lines;
    } cases[] = {
        { QStringLiteral("one line"), 400, 2, { "one line" } },
        { QStringLiteral("first\nsecond"), 400, 2, { "first", "second" } },
        { QStringLiteral("a\nb\nc"), 400, 2, { "a", b + ellipsis } },
        { QStringLiteral("a\r\nb\rc\u2029d"), 400, 2, { "a", b + ellipsis } },
        { QStringLiteral("a\nb\nc"), 400, 3, { "a", "b", "c" } },
        { QStringLiteral("a\nb\n"), 400, 2, { "a", "b" } },
        { QStringLiteral("a\nb\nc"), 400, 1, { QStringLiteral("a") + ellipsis } },
        { QStringLiteral("<b>bold</b> &amp;"), 400, 2, { "<b>bold</b> &amp;" } },
    };
    for (const auto& [text, width, maxLines, lines] : cases) {
        EXPECT_EQ(WrappedText(text, font, width, maxLines).lines(), lines) << text.toStdString();
    }

    // A long paragraph wraps at its spaces and its second line is cut to the width.
    const WrappedText wrapped(words, font, 120, 2);
    ASSERT_EQ(wrapped.lineCount(), 2);
    EXPECT_TRUE(wrapped.lines()[1].endsWith(ellipsis)) << wrapped.lines()[1].toStdString();
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(wrapped.lines()[1]), 120);
    EXPECT_EQ(wrapped.height(), WrappedText::heightOf(2, font));

    // A wrapped first line whose paragraph ends on the second: the third paragraph is only the ellipsis.
    const QString paragraph = QStringLiteral("alpha beta gamma");
    const int firstWordsWidth = QFontMetrics(font).horizontalAdvance(QStringLiteral("alpha beta "));
    const QStringList two = WrappedText(paragraph + QStringLiteral("\nnext"), font, firstWordsWidth, 2).lines();
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0], u"alpha beta");
    EXPECT_EQ(two[1], QStringLiteral("gamma") + ellipsis);
}

// A row breaks its text where the line counts of metadata lines and editors count a break: a CR LF once, a lone
// CR, the Unicode separators and the rarer breaks each once.
TEST(WrappedText, BreaksLinesWhereLineCountsCountThem)
{
    const QString texts[] = {
        QStringLiteral("a\nb"),
        QStringLiteral("a\r\nb\r\nc"),
        QStringLiteral("a\rb\rc"),
        QStringLiteral("a\r\r\nb"),
        QStringLiteral("a\n\rb"),
        QStringLiteral("a\u2028b\u2029c"),
        QStringLiteral("a\u0085b\x0B"
                       "c\x0C"
                       "d"),
    };
    for (const QString& text : texts) {
        EXPECT_EQ(WrappedText(text, QApplication::font(), 400, 10).lineCount(), lineCount(text)) << text.toStdString();
    }
}

// What is drawn is what lines() tells: the third line of "a⏎b⏎c" never reaches the second line's pixels.
TEST(WrappedText, DrawsItsLinesOneLineSpacingApart)
{
    QFont font = QApplication::font();
    font.setPixelSize(14);
    const auto draw = [&](const QString& text) {
        QImage image(200, 60, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        WrappedText(text, font, 200, 2, &image).draw(painter, QPoint(0, 0));
        painter.end();
        return image;
    };
    const int spacing = QFontMetrics(font, nullptr).lineSpacing();
    const QImage shown = draw(QStringLiteral("a\nb\nc"));
    EXPECT_EQ(shown, draw(QStringLiteral("a\nb") + ellipsis));
    EXPECT_NE(shown.copy(0, spacing, 200, spacing), draw(QStringLiteral("a\nb c")).copy(0, spacing, 200, spacing));
}

// Cut at a visible width (a row's buttons over its end), the lines stay where they were laid out: a line that
// fits is drawn as before, a longer one as before up to a character that leaves room for "…", and nothing is drawn
// past the visible width. Lines that run right to left would lose their start so: they are not cut.
TEST(WrappedText, ACutDrawingKeepsTheLinesAndEndsTheLongOnesInAnEllipsisBeforeTheVisibleWidth)
{
    QFont font = QApplication::font();
    font.setPixelSize(14);
    constexpr int width = 320;
    constexpr int visible = 160;
    const QString words = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu ");
    const QString text = QStringLiteral("short\n") + words.repeated(6);
    const auto draw = [&](std::optional<int> cutAt) {
        QImage image(width, 60, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        const WrappedText wrapped(text, font, width, 3, &image);
        EXPECT_TRUE(wrapped.cuttable());
        if (cutAt) {
            wrapped.drawCut(painter, QPoint(0, 0), *cutAt);
        } else {
            wrapped.draw(painter, QPoint(0, 0));
        }
        painter.end();
        return image;
    };
    const QImage whole = draw(std::nullopt);
    const QImage cut = draw(visible);
    EXPECT_EQ(draw(width), whole);
    const int spacing = QFontMetrics(font, nullptr).lineSpacing();
    const int kept = visible - 3 * QFontMetrics(font).horizontalAdvance(ellipsis);
    EXPECT_EQ(cut.copy(0, 0, width, spacing), whole.copy(0, 0, width, spacing)) << "the short line as it was";
    EXPECT_EQ(cut.copy(0, 0, kept, cut.height()), whole.copy(0, 0, kept, whole.height()));
    const auto ink = [&](int left, int right, int top, int bottom) {
        int dark = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                dark += qGray(cut.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        return dark;
    };
    EXPECT_EQ(ink(visible, width, 0, cut.height()), 0) << "drawn past the visible width";
    for (const int line : { 1, 2 }) {
        SCOPED_TRACE(line);
        EXPECT_GT(ink(kept, visible, line * spacing, (line + 1) * spacing), 0) << "no ellipsis before the cut";
        EXPECT_NE(cut.copy(kept, line * spacing, visible - kept, spacing),
            whole.copy(kept, line * spacing, visible - kept, spacing));
    }

    const struct {
        const char* text;
        bool cuttable;
    } texts[] = {
        { "plain words, digits 123 and punctuation", true },
        { "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd", false },
        { "\u0645\u0631\u062d\u0628\u0627", false },
        { "a word, then \u05e9\u05dc\u05d5\u05dd", false },
        { "first line\n\u05e9\u05dc\u05d5\u05dd on the second", false },
        { "\xf0\x9e\xa4\x80 (a letter of a right-to-left script beyond the first plane)", false },
    };
    for (const auto& [shown, cuttable] : texts) {
        EXPECT_EQ(WrappedText(QString::fromUtf8(shown), font, 200, 2).cuttable(), cuttable) << shown;
    }
}

// The height WrappedText measures holds the lines it draws, whatever the font's line spacing (fractional in most
// fonts, with leading in some) and the screen's scale: what rows and cells are sized by.
TEST(WrappedText, TheHeightItMeasuresHoldsTheLinesItDrawsInEveryDesktopFontAtEveryScale)
{
    constexpr int margin = 20;
    const qreal ratio = qApp->devicePixelRatio();
    for (const TestFonts::DesktopFont& desktopFont : TestFonts::desktopFonts()) {
        ASSERT_TRUE(TestFonts::isInstalled(desktopFont));
        const QFont font = TestFonts::fontOf(desktopFont);
        for (const int lines : { 1, 2, 3 }) {
            SCOPED_TRACE(testing::Message() << TestFonts::nameOf(desktopFont) << ", " << lines << " lines");
            QImage image(QSize(300, 100 + 2 * margin) * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setPen(Qt::black);
            // Capitals and descenders: a line's ink from its ascent to its descent (accents on capitals may reach
            // above a font's ascent, into the line above, in any font).
            const WrappedText text(QStringLiteral("Hgy\n").repeated(lines).chopped(1), font, 300, lines, &image);
            text.draw(painter, QPoint(0, margin));
            painter.end();
            ASSERT_EQ(text.lineCount(), lines);
            EXPECT_EQ(text.height(), WrappedText::heightOf(lines, font, &image));
            EXPECT_EQ(text.height(), WrappedText::heightOf(lines, font));
            const auto bands = TestFonts::inkBands(image, QImage(), 0, 299);
            ASSERT_EQ(bands.size(), lines);
            EXPECT_GE(bands.first().first, margin);
            // A descender's smoothed edge may touch the pixel below the font's descent.
            EXPECT_LE(bands.last().second, margin + text.height());
        }
    }
}

// A long text is laid out from its start only: its lines must be those the whole text gives, whatever the
// text's characters (narrow ones, words without a break, joined scripts, combining marks).
TEST(WrappedText, ALongTextShowsTheLinesItsWholeTextGives)
{
    const QFont font = QApplication::font();
    // The lines of the whole text laid out at once, the last one ended in "…" when text is left over.
    const auto wholeLines = [&](const QString& text, int width, int maxLines) {
        QString laidOut = text;
        laidOut.replace(u'\n', QChar::LineSeparator);
        QTextLayout layout(laidOut, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList lines;
        qsizetype end = 0;
        qsizetype lastStart = 0;
        while (layout.lineCount() < maxLines) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) {
                break;
            }
            line.setLineWidth(width);
            lastStart = line.textStart();
            end = line.textStart() + line.textLength();
            lines.append(laidOut.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator).trimmed());
        }
        layout.endLayout();
        if (end < laidOut.size()) {
            const qsizetype paragraphEnd = laidOut.indexOf(QChar::LineSeparator, lastStart);
            QString rest = laidOut.mid(lastStart, paragraphEnd < 0 ? -1 : paragraphEnd - lastStart).trimmed();
            if (paragraphEnd >= 0 && paragraphEnd + 1 < laidOut.size()) {
                rest.append(ellipsis);
            }
            lines.last() = QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
        }
        return lines;
    };
    const QString words = QStringLiteral("several words of a copied page, ").repeated(150);
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        { "words", words },
        { "narrow letters without a space", QString(4000, u'i') },
        { "an address without a break", QStringLiteral("https://example.com/") + QString(3000, u'a') },
        { "joined letters", QStringLiteral("مرحبا بالعالم ").repeated(300) },
        { "combining marks", QStringLiteral("e\u0301").repeated(2000) },
        { "marks stacked on narrow letters", QStringLiteral("i\u0301\u0301\u0301").repeated(1000) },
        { "a paragraph ending after the lines shown", QStringLiteral("short\nlines\n") + words },
        { "short lines", QStringLiteral("line\n").repeated(800) },
    };
    for (const auto& [what, text] : cases) {
        for (const int width : { 60, 200, 480 }) {
            for (const int maxLines : { 1, 2 }) {
                SCOPED_TRACE(testing::Message() << what << ", " << width << " wide, " << maxLines << " lines");
                EXPECT_EQ(WrappedText(text, font, width, maxLines).lines(), wholeLines(text, width, maxLines));
            }
        }
    }
}
