#pragma once

// Hands the pages of freed memory back to the system. The allocator keeps what large, short-lived buffers
// leave behind (a whole listing of the history read on a worker, an image read off the clipboard) in the arena
// of the thread that freed them, where the program's resident memory goes on counting them. Costs a walk over
// the allocator's arenas: for after such work, not for every small change. Any thread.
void releaseFreedMemory();
