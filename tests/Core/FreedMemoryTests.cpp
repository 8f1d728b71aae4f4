#include "Core/FreedMemory.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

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

namespace {

quintptr pageSize()
{
    return quintptr(sysconf(_SC_PAGESIZE));
}

// A page among [from, to) that carries no large-page advice, to watch: one mapped here for the test where
// nothing is mapped, else a page of whatever is mapped there. Sets `owned` when the test mapped it.
std::optional<quintptr> unadvisedPageBetween(quintptr from, quintptr to, bool& owned)
{
    for (quintptr page = from; page + pageSize() <= to; page += 64 * pageSize()) {
        void* const mapped = mmap(reinterpret_cast<void*>(page), pageSize(), PROT_READ | PROT_WRITE,
            MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        if (mapped == reinterpret_cast<void*>(page)) {
            owned = true;
            return page;
        }
        if (mapped != MAP_FAILED) {
            munmap(mapped, pageSize()); // a kernel that took the place as a hint only
        } else if (errno == EEXIST && !TestSupport::inMemoryAdvisedForLargePages(reinterpret_cast<void*>(page))) {
            owned = false;
            return page;
        }
    }
    return std::nullopt;
}

} // namespace

// A copy read in pieces may drop bytes off its front, which only moves data() on: the block the array owns
// still starts where it did, and whatever lies past its end (another allocation, a library's pages) is not the
// array's to advise.
TEST(FreedMemoryTest, AfterBytesLeaveTheFrontOnlyTheArraysOwnBlockIsAdvised)
{
    if (!TestSupport::systemHasLargePages()) {
        GTEST_SKIP() << "this kernel has no transparent huge pages";
    }
    // Larger than the allocator ever serves from its heaps, so the block is a mapping of its own.
    constexpr qsizetype room = 40 * 1024 * 1024;
    constexpr qsizetype front = 4 * 1024 * 1024;
    QByteArray bytes;
    bytes.reserve(room);
    const auto roomStart = reinterpret_cast<quintptr>(bytes.constData());
    const quintptr roomEnd = roomStart + quintptr(bytes.capacity());
    bytes.append(QByteArray(front + 16, 'f'));
    bytes.remove(0, front);
    ASSERT_EQ(reinterpret_cast<quintptr>(bytes.constData()), roomStart + front) << "the bytes moved";

    // Past the block's last page, well inside the stretch an advice counted from data() would reach.
    const quintptr afterBlock = (roomEnd + pageSize()) & ~(pageSize() - 1);
    bool owned = false;
    const std::optional<quintptr> watched = unadvisedPageBetween(afterBlock + 64 * 1024, afterBlock + front / 2, owned);
    if (!watched) {
        GTEST_SKIP() << "every page past the block is advised already";
    }

    EXPECT_TRUE(preferLargePages(bytes));
    EXPECT_FALSE(TestSupport::inMemoryAdvisedForLargePages(reinterpret_cast<void*>(*watched)))
        << "a page past the array's block was advised";
    EXPECT_TRUE(TestSupport::inMemoryAdvisedForLargePages(reinterpret_cast<void*>(roomStart + 16 * 1024 * 1024)));
    // The room before data() is the array's too.
    EXPECT_TRUE(TestSupport::inMemoryAdvisedForLargePages(reinterpret_cast<void*>(roomStart + front / 2)));
    EXPECT_EQ(bytes, QByteArray(16, 'f'));
    if (owned) {
        munmap(reinterpret_cast<void*>(*watched), pageSize());
    }
}
