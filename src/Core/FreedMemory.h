#pragma once

// Hands the pages of freed memory back to the system. The allocator keeps what large, short-lived buffers
// leave behind (a whole listing of the history read on a worker, an image read off the clipboard) in the arena
// of the thread that freed them, where the program's resident memory goes on counting them. Costs a walk over
// the allocator's arenas: for after such work, not for every small change. Any thread.
void releaseFreedMemory();

// Makes every large block (an image, a copy's content, a list of every history) a mapping of its own that goes
// back to the system the moment it is freed. Left to itself the allocator raises that size to the largest block
// freed so far and then carves such blocks out of a thread's arena, whose free top it keeps, unreleased even by
// releaseFreedMemory(), for the rest of the program's life. Called once, first thing in main().
void returnLargeBlocksWhenFreed();
