#include "Core/FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void returnLargeBlocksWhenFreed()
{
#if defined(__GLIBC__)
    // Fixed values also end the allocator's own adjustment of both.
    constexpr int largeBlockBytes = 256 * 1024;
    constexpr int keptFreeTopBytes = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, largeBlockBytes);
    mallopt(M_TRIM_THRESHOLD, keptFreeTopBytes);
#endif
}
