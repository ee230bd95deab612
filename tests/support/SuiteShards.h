#pragma once
// Shards that keep each suite whole. GoogleTest's own shards deal the tests
// out one by one, so the two tests of a suite that share a run made once a
// process (a straight run and the run through its saves) would each make it
// in a process of their own. These deal out whole suites instead: each, in
// the order the binary lists them, to the shard that has the fewest tests
// so far, which keeps the shards' counts within a suite of each other.

#include <cstdint>
#include <string>

namespace testing {
class UnitTest;
}

namespace Tarv::TestKit {

// The GoogleTest filter that runs the shard's suites alone.
std::string SuiteShardFilter(const testing::UnitTest& tests, int32_t shards, int32_t index);

// Given TARV_TEST_SUITE_SHARDS and TARV_TEST_SUITE_SHARD_INDEX, the process
// runs that shard of the suites; a filter given on its own (to run some
// tests alone) wins over them. False, with a report on the error stream,
// when the two do not name a shard.
bool KeepToSuiteShard(testing::UnitTest& tests);

} // namespace Tarv::TestKit
