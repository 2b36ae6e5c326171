#pragma once
// Freed memory kept by the process's heap instead of handed back to the
// system at once.
//
// Work that frees a large block and asks for one again at once (a PDF
// stream's compression buffers, a store transaction's statement journal)
// would, with the C library's default thresholds, return the freed top of
// the heap to the system each time and have it back, zeroed, page by page:
// in a virtual machine each return costs the other processors a flush of
// their address caches, more than the work itself. After KeepFreedMemory
// the heap keeps up to 64 MiB it has freed, and blocks up to 32 MiB come
// from it: where the C library's own moving thresholds settle after the
// first large block is freed. Process-wide; calling it again changes
// nothing.

namespace qv {

void KeepFreedMemory();

}  // namespace qv
