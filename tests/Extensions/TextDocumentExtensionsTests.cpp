#include "Extensions/TextDocumentExtensions.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QLinearGradient>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

std::unique_ptr<QTextDocument> documentWith(const QString& text, const QTextCharFormat& format)
{
    auto document = std::make_unique<QTextDocument>();
    QTextCursor cursor(document.get());
    cursor.insertText(text, format);
    cursor.insertText(QStringLiteral(" and more"), QTextCharFormat());
    return document;
}

// The text of the document that carries a link, and the links' targets.
struct Links {
    QString text;
    QList<QUrl> targets;
};

Links linksIn(const QTextDocument& document)
{
    Links links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isAnchor()) {
                links.text += fragment.text();
                links.targets.append(QUrl(fragment.charFormat().anchorHref()));
            }
        }
    }
    return links;
}

} // namespace

TEST(LeadingColors, ReadTheFirstCharactersColours)
{
    QTextCharFormat coloured;
    coloured.setBackground(QColor(Qt::yellow));
    coloured.setForeground(QColor(Qt::blue));
    const auto document = documentWith(QStringLiteral("Hi"), coloured);
    EXPECT_EQ(leadingBackgroundColor(*document), QColor(Qt::yellow));
    EXPECT_EQ(leadingForegroundColor(*document), QColor(Qt::blue));

    const auto plain = documentWith(QStringLiteral("Hi"), QTextCharFormat());
    EXPECT_FALSE(leadingBackgroundColor(*plain));
    EXPECT_FALSE(leadingForegroundColor(*plain));
}

TEST(LeadingColors, AnEmptyFirstParagraphGivesItsLineBreaksColour)
{
    QTextCharFormat red;
    red.setBackground(QColor(Qt::red));
    QTextCharFormat blue;
    blue.setBackground(QColor(Qt::blue));
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.setBlockCharFormat(red);
    cursor.insertBlock(QTextBlockFormat(), blue);
    cursor.insertText(QStringLiteral("text"), blue);
    EXPECT_EQ(leadingBackgroundColor(document), QColor(Qt::red));
}

TEST(LeadingColors, GiveNoneForEmptyTextOrAColourlessBrush)
{
    const QTextDocument empty;
    EXPECT_FALSE(leadingBackgroundColor(empty));
    EXPECT_FALSE(leadingForegroundColor(empty));

    QTextCharFormat gradient;
    gradient.setBackground(QLinearGradient(0, 0, 10, 10));
    gradient.setForeground(QBrush(Qt::NoBrush));
    const auto document = documentWith(QStringLiteral("Hi"), gradient);
    EXPECT_FALSE(leadingBackgroundColor(*document));
    EXPECT_FALSE(leadingForegroundColor(*document));
}

TEST(FileList, OneLinePerItemWithoutATrailingBreak)
{
    const QFont font(QStringLiteral("DejaVu Sans"), 11);
    struct Case {
        QList<FileItem> items;
        QString text;
    };
    const Case cases[] = {
        { {}, QString() },
        { { { QStringLiteral("/home/a.txt"), std::nullopt } }, QStringLiteral("•\t/home/a.txt") },
        { { { QStringLiteral("/a"), std::nullopt }, { QStringLiteral("/b"), std::nullopt } },
            QStringLiteral("•\t/a\n•\t/b") },
        { { { QStringLiteral("/last\n\n"), std::nullopt } }, QStringLiteral("•\t/last") },
    };
    for (const auto& c : cases) {
        const auto document = fileList(c.items, font, 20, 4);
        EXPECT_EQ(document->toPlainText(), c.text);
        EXPECT_EQ(document->isEmpty(), c.items.isEmpty());
    }
}

TEST(FileList, LinksExactlyThePathsThatHaveAUrl)
{
    const QString wide = QStringLiteral("/tmp/\U0001F600 smile/\U0001D11E clef.txt");
    const QUrl wideUrl = QUrl::fromLocalFile(wide);
    const QUrl plainUrl = QUrl::fromLocalFile(QStringLiteral("/tmp/b c.txt"));
    const QList<FileItem> items = {
        { wide, wideUrl },
        { QStringLiteral("no link here"), std::nullopt },
        { QStringLiteral("/tmp/b c.txt"), plainUrl },
    };
    const auto document = fileList(items, QFont(), 20, 4);
    const Links links = linksIn(*document);
    EXPECT_EQ(links.text, wide + QStringLiteral("/tmp/b c.txt"));
    EXPECT_EQ(links.targets, (QList<QUrl>{ wideUrl, plainUrl }));

    const auto unlinked = fileList({ { QStringLiteral("/tmp/x"), std::nullopt } }, QFont(), 20, 4);
    EXPECT_TRUE(linksIn(*unlinked).text.isEmpty());
}

TEST(FileList, WrappedLinesAlignWithThePath)
{
    const QFont font(QStringLiteral("DejaVu Sans"), 11);
    const qreal indent = 24;
    const QString path = QStringLiteral("/a/very/long/path/that/wraps/over/several/lines/of/the/list.txt");
    const auto document = fileList({ { path, std::nullopt }, { QStringLiteral("/b"), std::nullopt } }, font, indent, 6);
    document->setDocumentMargin(0);
    document->setTextWidth(150);
    document->documentLayout(); // lays the document out

    const QTextBlock first = document->begin();
    EXPECT_EQ(first.blockFormat().bottomMargin(), 6);
    QTextLayout* layout = first.layout();
    ASSERT_GE(layout->lineCount(), 2);
    const qreal pathStart = layout->lineAt(0).cursorToX(2) + layout->lineAt(0).x();
    EXPECT_NEAR(pathStart, indent, 0.5);
    EXPECT_NEAR(layout->lineAt(1).x(), indent, 0.5);
    EXPECT_NEAR(layout->lineAt(0).x(), 0, 0.5);
}
