#include "platform/LargeBlock.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace Tarv::Platform {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23; // Linux 5.14; older kernels refuse it and fault as usual
#endif

size_t MappedSize(size_t bytes)
{
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

} // namespace

void* AllocateBlock(size_t bytes)
{
    if (bytes < kLargeBlockBytes)
        return ::operator new(bytes);
    // Mapped one huge page too large, then trimmed to a huge-page boundary.
    const size_t size = MappedSize(bytes);
    void* mapped = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    auto* start = static_cast<unsigned char*>(mapped);
    const size_t lead = (kHugePage - reinterpret_cast<uintptr_t>(start) % kHugePage) % kHugePage;
    if (lead > 0)
        ::munmap(start, lead);
    ::munmap(start + lead + size, kHugePage - lead);
    void* block = start + lead;
    // Both are hints: without them the block still works, page by page.
    ::madvise(block, size, MADV_HUGEPAGE);
    ::madvise(block, size, MADV_POPULATE_WRITE);
    return block;
}

void FreeBlock(void* block, size_t bytes)
{
    if (!block)
        return;
    if (bytes < kLargeBlockBytes)
        ::operator delete(block);
    else
        ::munmap(block, MappedSize(bytes));
}

} // namespace Tarv::Platform
