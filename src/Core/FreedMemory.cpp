#include "Core/FreedMemory.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVANE_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUORVANE_ADDRESS_SANITIZER 1
#endif

// Under AddressSanitizer the sanitizer's allocator serves every block: glibc's heap, which these calls tune and
// trim, holds nothing of the program's, and trimming it from a thread while the sanitizer runs can crash.
#if defined(__GLIBC__) && !defined(QUORVANE_ADDRESS_SANITIZER)
#define QUORVANE_GLIBC_HEAP 1
#include <malloc.h>
#endif

void releaseFreedMemory()
{
#if defined(QUORVANE_GLIBC_HEAP)
    malloc_trim(0);
#endif
}

void returnLargeBlocksWhenFreed()
{
#if defined(QUORVANE_GLIBC_HEAP)
    // Fixed values also end the allocator's own adjustment of both.
    constexpr int largeBlockBytes = 256 * 1024;
    constexpr int keptFreeTopBytes = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, largeBlockBytes);
    mallopt(M_TRIM_THRESHOLD, keptFreeTopBytes);
#endif
}

bool preferLargePages(QByteArray& bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr qsizetype largePage = 2 * 1024 * 1024;
    if (bytes.capacity() < largePage || !bytes.isDetached()) {
        return false;
    }
    // Only whole pages inside the array's own room: the advice applies to pages, and the allocator's
    // bookkeeping around the block is not ours to advise on. The room starts before data() once bytes were
    // taken off the front (remove(0, n) only moves data() on), and capacity() counts from the room's start.
    const auto pageSize = quintptr(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<quintptr>(bytes.data()) - quintptr(bytes.data_ptr().freeSpaceAtBegin());
    const quintptr begin = (start + pageSize - 1) & ~(pageSize - 1);
    const quintptr end = (start + quintptr(bytes.capacity())) & ~(pageSize - 1);
    return end > begin && madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE) == 0;
#else
    Q_UNUSED(bytes);
    return false;
#endif
}
