#include "Core/FreedMemory.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

// A buffer about to take megabytes read off the clipboard is backed by large pages where the system has them;
// a small one, or one that shares its bytes with another array, is left as it is.
TEST(FreedMemoryTest, OnlyTheRoomOfALargeBufferOfItsOwnIsAdvisedForLargePages)
{
    if (!TestSupport::systemHasLargePages()) {
        GTEST_SKIP() << "this kernel has no transparent huge pages";
    }
    QByteArray large;
    large.reserve(8 * 1024 * 1024);
    ASSERT_TRUE(preferLargePages(large));
    const char* const room = large.constData();
    EXPECT_TRUE(TestSupport::inMemoryAdvisedForLargePages(room + 4 * 1024 * 1024));

    // Filling the room is an append like any other: same bytes, same place.
    const QByteArray piece(3 * 1024 * 1024 + 1, 'q');
    large.append(piece);
    large.append(piece);
    EXPECT_EQ(large.constData(), room);
    EXPECT_EQ(large.size(), 2 * piece.size());
    EXPECT_EQ(std::memcmp(large.constData() + piece.size(), piece.constData(), size_t(piece.size())), 0);

    QByteArray small;
    small.reserve(64 * 1024);
    EXPECT_FALSE(preferLargePages(small));
    EXPECT_FALSE(TestSupport::inMemoryAdvisedForLargePages(small.constData()));

    QByteArray shared(4 * 1024 * 1024, 's');
    const QByteArray other = shared;
    EXPECT_FALSE(preferLargePages(shared));
    EXPECT_EQ(shared.constData(), other.constData()) << "advising must not copy shared bytes";
}
