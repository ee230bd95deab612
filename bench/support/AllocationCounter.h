#pragma once
// Counts calls of the global allocator in the benchmark binary, so memory
// goals ("no allocation per element") are measured next to the timings.

#include <cstdint>

namespace Tarv::BenchKit {

int64_t AllocationCount();

// Counts the allocations made while it lives. With the environment's
// DRAVIX_ALLOCATION_TRACE naming a file, it also keeps the call stack of
// each, and the process writes them there as it ends, one line a distinct
// stack (count, bytes, then module+offset of each frame), for
// scripts/allocation-trace.py to name the call sites.
class AllocationSpan {
public:
    AllocationSpan();
    ~AllocationSpan();
    AllocationSpan(const AllocationSpan&) = delete;
    AllocationSpan& operator=(const AllocationSpan&) = delete;

    int64_t Count() const { return AllocationCount() - start_; }

private:
    int64_t start_;
};

} // namespace Tarv::BenchKit
