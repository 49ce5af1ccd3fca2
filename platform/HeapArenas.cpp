/*
 * Limits the C library's malloc arenas to two, where M_ARENA_MAX exists.
 */
#include "platform/HeapArenas.h"

#include <malloc.h>

namespace nookly {

void capHeapArenas()
{
#ifdef M_ARENA_MAX
    ::mallopt(M_ARENA_MAX, 2);
#endif
}

} // namespace nookly
