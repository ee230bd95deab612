#pragma once
// Counts the process's allocations where the build lets a test see them:
// under the sanitizers, whose allocator calls a hook for each. Elsewhere
// nothing is counted, and a test that asks for no allocation skips that
// check.

#include <cstdint>

namespace Tarv::TestKit {

// Whether this build counts allocations.
bool CountsAllocations();
// The allocations made so far; 0 where nothing is counted.
int64_t AllocationCount();

} // namespace Tarv::TestKit
