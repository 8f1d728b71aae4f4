#include "PasteboardTestData.h"
#include "Platform/Pasteboard/FakePasteboard.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

PasteboardItemData textItem(const QString& text)
{
    PasteboardItemData item;
    item.setString(u"public.utf8-plain-text"_qs, text);
    return item;
}

} // namespace

TEST(FakePasteboard, OutsideCopiesAndOwnWritesRaiseTheChangeCount)
{
    FakePasteboard pasteboard;
    QSignalSpy changed(&pasteboard, &Pasteboard::changed);

    pasteboard.setContent({ textItem(u"outside"_qs) });
    EXPECT_EQ(pasteboard.changeCount(), 1);
    EXPECT_TRUE(pasteboard.writeItems({ textItem(u"own"_qs) }));
    EXPECT_EQ(pasteboard.changeCount(), 2);
    pasteboard.clearContents();
    EXPECT_EQ(pasteboard.changeCount(), 3);
    EXPECT_TRUE(pasteboard.items().isEmpty());
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(pasteboard.clearCount(), 1);
}

TEST(FakePasteboard, RecordsWritesAndCanBeToldToFail)
{
    FakePasteboard pasteboard;
    pasteboard.setContent({ textItem(u"before"_qs) });
    pasteboard.setFailWrites(true);

    EXPECT_FALSE(pasteboard.writeItems({ textItem(u"refused"_qs) }));
    EXPECT_EQ(pasteboard.changeCount(), 1);
    EXPECT_EQ(pasteboard.items(), QList<PasteboardItemData>{ textItem(u"before"_qs) });

    pasteboard.setFailWrites(false);
    EXPECT_FALSE(pasteboard.writeItems({}));
    EXPECT_TRUE(pasteboard.writeItems({ textItem(u"a"_qs), textItem(u"b"_qs) }));

    ASSERT_EQ(pasteboard.writes().size(), 3);
    EXPECT_EQ(pasteboard.writes().at(0), QList<PasteboardItemData>{ textItem(u"refused"_qs) });
    EXPECT_TRUE(pasteboard.writes().at(1).isEmpty());
    EXPECT_EQ(pasteboard.writes().at(2).size(), 2);
    EXPECT_EQ(pasteboard.items().size(), 2);
}
