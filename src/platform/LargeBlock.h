#pragma once
// Memory for large arrays (a mesh's vertices and triangles). Fresh memory
// costs a page fault for every 4 KB page when it is first touched, and on a
// virtual machine each one is dear; a block of a megabyte or more is mapped
// in huge pages and made present in one call instead, so filling it costs
// about what writing it does. Smaller blocks come from the heap.

#include <cstddef>

namespace Tarv::Platform {

constexpr size_t kLargeBlockBytes = size_t{1} << 20;

// At least `bytes` of memory aligned for any type; std::bad_alloc when
// there is none. Give it back with the same size.
void* AllocateBlock(size_t bytes);
void FreeBlock(void* block, size_t bytes);

} // namespace Tarv::Platform
