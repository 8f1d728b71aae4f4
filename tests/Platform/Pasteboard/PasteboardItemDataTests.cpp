#include "Platform/Pasteboard/PasteboardItemData.h"

#include <gtest/gtest.h>

TEST(PasteboardItemData, KeepsTypeOrderAndReplacesInPlace)
{
    PasteboardItemData item;
    item.setString(u"public.utf8-plain-text"_qs, u"one"_qs);
    item.setData(u"public.html"_qs, "<b>one</b>");
    item.setString(u"public.utf8-plain-text"_qs, u"two"_qs);

    EXPECT_EQ(item.types(), (QStringList{ u"public.utf8-plain-text"_qs, u"public.html"_qs }));
    EXPECT_EQ(item.string(u"public.utf8-plain-text"_qs), u"two"_qs);
}

TEST(PasteboardItemData, TellsAnEmptyValueFromAnAbsentType)
{
    PasteboardItemData item;
    item.setData(u"org.nspasteboard.TransientType"_qs, QByteArray());

    EXPECT_TRUE(item.hasType(u"org.nspasteboard.TransientType"_qs));
    EXPECT_EQ(item.data(u"org.nspasteboard.TransientType"_qs), QByteArray());
    EXPECT_EQ(item.string(u"org.nspasteboard.TransientType"_qs), QString());
    EXPECT_FALSE(item.hasType(u"public.png"_qs));
    EXPECT_EQ(item.data(u"public.png"_qs), std::nullopt);
    EXPECT_EQ(item.string(u"public.png"_qs), std::nullopt);
}

TEST(PasteboardItemData, StringIsUtf8AndRejectsInvalidBytes)
{
    PasteboardItemData item;
    item.setString(u"public.utf8-plain-text"_qs, u"Grüße ✓"_qs);
    item.setData(u"public.rtf"_qs, QByteArray("\xff\xfe{", 3));

    EXPECT_EQ(item.data(u"public.utf8-plain-text"_qs),
        QByteArray("Gr\xc3\xbc\xc3\x9f"
                   "e \xe2\x9c\x93"));
    EXPECT_EQ(item.string(u"public.utf8-plain-text"_qs), u"Grüße ✓"_qs);
    EXPECT_EQ(item.string(u"public.rtf"_qs), std::nullopt);
}
