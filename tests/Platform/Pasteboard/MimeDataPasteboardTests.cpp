#include "PasteboardTestData.h"
#include "Platform/Pasteboard/MimeDataPasteboard.h"

#include <QMimeData>

#include <gtest/gtest.h>

TEST(MimeDataPasteboard, KeepsTheDropAfterItsDataIsGoneAndRefusesWrites)
{
    auto mimeData = std::make_unique<QMimeData>();
    mimeData->setData(u"image/png"_qs, "P");
    mimeData->setData(u"text/html"_qs, "<img>");
    MimeDataPasteboard pasteboard(*mimeData);
    mimeData.reset();

    PasteboardItemData expected;
    expected.setData(u"public.png"_qs, "P");
    expected.setData(u"public.html"_qs, "<img>");
    EXPECT_EQ(pasteboard.items(), QList<PasteboardItemData>{ expected });

    pasteboard.clearContents();
    EXPECT_FALSE(pasteboard.writeItems({ expected }));
    EXPECT_EQ(pasteboard.items(), QList<PasteboardItemData>{ expected });
    EXPECT_EQ(pasteboard.changeCount(), 0);
}
