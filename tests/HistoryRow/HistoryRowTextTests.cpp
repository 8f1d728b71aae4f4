// The text a row of any list of histories shows of a history's title.
#include "HistoryRow/HistoryRowText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

TEST(HistoryRowText, KeepsTheFirst500CharactersTrimmedWithBlankLinesCollapsed)
{
    const struct {
        QString title;
        QString expected;
    } cases[] = {
        { QString(), QString() },
        { QStringLiteral("\n\nHello\n\n\nWorld  "), QStringLiteral("Hello\nWorld") },
        { QStringLiteral("a\r\n\r\nb\nc"), QStringLiteral("a\nb\nc") },
        { QStringLiteral("  ") + QString(600, u'x'), QString(498, u'x') },
    };
    for (const auto& [title, expected] : cases) {
        EXPECT_EQ(historyRowText(title), expected) << title.left(20).toStdString();
    }
}
