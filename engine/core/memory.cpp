/*
 * Wraps glibc's heap trimming and heap statistics, with stubs for other C libraries.
 */
#include "engine/core/memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ld::memory {

void ReleaseFreedPages() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

bool ReadHeap(HeapFigures& out) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
  const struct mallinfo2 m = mallinfo2();
  // glibc counts blocks it maps directly apart from the heap, so both are added.
  out.inUse = m.uordblks + m.hblkhd;
  out.free = m.fordblks;
  return true;
#else
  (void)out;
  return false;
#endif
}

}  // namespace ld::memory
