#pragma once

#include <QByteArray>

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

// Lets the system back the room reserved in `bytes` with large pages, when that room is megabytes: for a buffer
// about to be filled with a large copy read off the clipboard. Filling fresh memory costs a page fault per 4 KiB
// page, dear on a virtual machine (a 5 MB image spent more on its faults than on being hashed and written out),
// and every later pass over the bytes goes faster over large pages too. Pages are still taken only where
// written, and go back with the array. Tells whether the system took the advice; call again after the room grew.
bool preferLargePages(QByteArray& bytes);
