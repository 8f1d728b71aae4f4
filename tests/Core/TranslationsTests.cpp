// The translation every executable installs: each text that counts has its English singular.
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

TEST(Translations, TextsThatCountAreSingularForOne)
{
    const struct {
        const char* context;
        const char* source;
        const char* one;
        const char* two;
    } cases[] = {
        { "MetadataText", "%n lines", "1 line", "2 lines" },
        { "MetadataText", "%n characters", "1 character", "2 characters" },
        { "ItemCount", "%n items", "1 item", "2 items" },
        { "HistoryPresentation", "%n files", "1 file", "2 files" },
        { "PasteListModel", "%n files", "1 file", "2 files" },
        { "SidebarModel", "%1, %n items", "%1, 1 item", "%1, 2 items" },
        { "SnippetsDetailViewController", "%n Snippets Selected", "1 Snippet Selected", "2 Snippets Selected" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source, nullptr, 1), QString::fromUtf8(c.one));
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source, nullptr, 2), QString::fromUtf8(c.two));
        EXPECT_EQ(
            QCoreApplication::translate(c.context, c.source, nullptr, 0), QString::fromUtf8(c.two).replace(u'2', u'0'));
    }
}

} // namespace
