#include "Extensions/DataHashing.h"
#include "Extensions/PasteboardType.h"
#include "PasteboardItemFixtures.h"
#include "Store/PasteboardItem/ContentHash.h"

#include <gtest/gtest.h>

using PasteboardItemFixtures::item;

namespace {

const QString text(PasteboardType::string);
const QString fileURL(PasteboardType::fileURL);
const QString icns(PasteboardType::icns);
const QString rfhToken(PasteboardType::chromiumSourceRfhToken);

} // namespace

TEST(ContentHash, CoversTypesAndDataInOrder)
{
    EXPECT_EQ(contentHash({}), sha256HexString({}));
    EXPECT_EQ(contentHash({ item({ { text, "hi" } }) }), sha256HexString(text.toUtf8() + "hi"));
    // Two copies that differ only in the browser's frame token hash alike.
    EXPECT_EQ(contentHash({ item({ { text, "hi" }, { rfhToken, "1" } }) }),
        contentHash({ item({ { text, "hi" }, { rfhToken, "2" } }) }));
    // An icon beside a file URL is left out; on its own it counts.
    EXPECT_EQ(contentHash({ item({ { fileURL, "file:///a" }, { icns, "icon" } }) }),
        contentHash({ item({ { fileURL, "file:///a" } }) }));
    EXPECT_NE(contentHash({ item({ { icns, "icon" } }) }), contentHash({ item({}) }));
    // A listed type without data still contributes its name.
    EXPECT_EQ(contentHash({ item({ { text, "" } }) }), sha256HexString(text.toUtf8()));
    EXPECT_NE(contentHash({ item({ { text, "a" } }), item({ { text, "b" } }) }),
        contentHash({ item({ { text, "b" } }), item({ { text, "a" } }) }));
}
