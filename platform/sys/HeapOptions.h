// How the C library's heap treats the frees of small blocks, for the programs whose
// documents are hundreds of thousands of them (a marker of thousands of pieces).
#pragma once
#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Small blocks freed go straight back into the heap's free lists, merged with their
// free neighbours (after the few the thread keeps at hand for reuse), instead of
// waiting on the allocator's fast lists. Left waiting, every one of them is visited
// again in one sweep over the heap at the next large free, so replacing or closing a
// large document cost about as much as opening it; merged at once, tearing it down
// costs a fraction of building it. Call at start, before anything allocates much.
inline void MergeSmallFreesAtOnce() {
#if defined(__GLIBC__)
  mallopt(M_MXFAST, 0);
#endif
}
