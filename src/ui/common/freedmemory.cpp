/*
 * Returns freed heap to the system via malloc_trim, glibc only.
 */
#include "ui/common/freedmemory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace fx::ui {

void ReturnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace fx::ui
