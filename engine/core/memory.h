// What the process asks of its allocator: freed heap pages handed back to the system after the
// resource cache has let pictures go. Without it glibc keeps the pages of pictures long freed in
// its per-thread heaps, and resident memory only grows. Elsewhere it does nothing.
#pragma once

#include <cstddef>

namespace ld::memory {

// What the heaps hold: bytes handed out and not freed yet, and bytes free in them but not handed
// back to the system. false where the allocator does not say.
struct HeapFigures {
  size_t inUse = 0, free = 0;
};
bool ReadHeap(HeapFigures& out);

// Hands the free pages of every heap back to the system. Costs a walk over the heaps (about a
// millisecond for a few hundred MB): call it after freeing much, not every frame.
void ReleaseFreedPages();

}  // namespace ld::memory
