#pragma once

namespace fx::ui {

// Gives the memory the allocator keeps after large frees back to the system (a closed file's
// windows and caches, a big report's rows). It takes a moment on a large heap: call it off the
// window's thread.
void ReturnFreedMemory();

} // namespace fx::ui
