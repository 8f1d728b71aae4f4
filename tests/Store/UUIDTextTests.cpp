#include "Store/UUIDText.h"

#include <gtest/gtest.h>

TEST(UUIDText, AcceptsOnlyTheHyphenatedFormInEitherCase)
{
    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        { "0f8fad5b-d9cb-469f-a165-70867728950e", true },
        { "0F8FAD5B-D9CB-469F-A165-70867728950E", true },
        { "0f8fad5b-D9CB-469f-a165-70867728950e", true },
        { "{0f8fad5b-d9cb-469f-a165-70867728950e}", false },
        { "0f8fad5bd9cb469fa16570867728950e", false },
        { "0f8fad5b-d9cb-469f-a165-70867728950", false },
        { "0f8fad5b-d9cb-469f-a165-70867728950g", false },
        { "0f8fad5b_d9cb-469f-a165-70867728950e", false },
        { "../../etc/passwd-aaaaaaaaaaaaaaaaaaaa", false },
        { "0f8fad5b-d9cb-469f-a165-7086772895-e", false },
        { "0f8fad5bd-9cb-469f-a165-70867728950e", false },
        { "0f8fad5b-d9cb-469f-a165-70867728950\xc3", false },
        { "0f8fad5b-d9cb-469f-a165-70867728950 ", false },
        { "", false },
    };
    for (const auto& c : cases) {
        const std::optional<QUuid> parsed = UUIDText::parse(QString::fromLatin1(c.text));
        EXPECT_EQ(parsed.has_value(), c.accepted) << c.text;
        // The bytes of a database row are read to the same id, or refused alike.
        EXPECT_EQ(UUIDText::parseBytes(QByteArrayView(c.text)), parsed) << c.text;
    }
}

TEST(UUIDText, WritesLowerAndUpperCase)
{
    const auto uuid = UUIDText::parse(u"0F8FAD5B-D9CB-469F-A165-70867728950E");
    ASSERT_TRUE(uuid);
    EXPECT_EQ(UUIDText::lowercase(*uuid), QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    EXPECT_EQ(UUIDText::uppercase(*uuid), QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    EXPECT_EQ(UUIDText::parse(u"0f8fad5b-d9cb-469f-a165-70867728950e"), uuid);
}
