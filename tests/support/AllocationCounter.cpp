/*
 * Keeps one process-wide tally that the sanitizer's malloc hook raises. The first call of either
 * public function installs the hook, so earlier allocations are missed and only the difference of
 * two readings tells what a piece of code allocated.
 */
#include "support/AllocationCounter.h"

#if defined(__SANITIZE_ADDRESS__)
#define TARV_HOOKED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARV_HOOKED_ALLOCATOR 1
#endif
#endif

#ifdef TARV_HOOKED_ALLOCATOR
#include <sanitizer/allocator_interface.h>

#include <atomic>
#include <cstddef>
#endif

namespace Tarv::TestKit {

#ifdef TARV_HOOKED_ALLOCATOR

namespace {

std::atomic<int64_t> allocations{0};

void OnAllocation(const volatile void*, size_t)
{
    // Runs inside the allocation itself, on whichever thread makes it, so it must not allocate.
    allocations.fetch_add(1, std::memory_order_relaxed);
}

void OnFree(const volatile void*) {}

// The allocator holds a few hooks and never lets one go: installed once.
bool Installed()
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnFree) != 0;
    return installed;
}

} // namespace

bool CountsAllocations()
{
    return Installed();
}

int64_t AllocationCount()
{
    return Installed() ? allocations.load(std::memory_order_relaxed) : 0;
}

#else

bool CountsAllocations()
{
    return false;
}

int64_t AllocationCount()
{
    return 0;
}

#endif

} // namespace Tarv::TestKit
