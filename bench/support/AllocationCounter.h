#pragma once
// Counts calls of the global allocator in the benchmark binary, so memory
// goals ("no allocation per element") are measured next to the timings.

#include <cstdint>

namespace Tarv::BenchKit {

int64_t AllocationCount();

} // namespace Tarv::BenchKit
