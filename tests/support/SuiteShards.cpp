/*
 * Deals the binary's test suites out to shards and narrows this process's GoogleTest filter to its
 * own share. Every process works out the same deal from the same list, so they agree without
 * exchanging anything.
 */
#include "support/SuiteShards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

namespace Tarv::TestKit {

// On a tie the lowest shard takes the suite. With two shards and suites A, B and C of 5, 3 and 4
// tests, A goes to shard 0, B to shard 1 and C to shard 1 (3 is less than 5), giving "A.*" and
// "B.*:C.*".
std::string SuiteShardFilter(const testing::UnitTest& tests, int32_t shards, int32_t index)
{
    std::vector<int32_t> counts(static_cast<size_t>(shards), 0);
    std::string filter;
    for (int32_t i = 0; i < tests.total_test_suite_count(); ++i) {
        const testing::TestSuite& suite = *tests.GetTestSuite(i);
        const auto fewest = std::min_element(counts.begin(), counts.end());
        *fewest += suite.total_test_count();
        if (fewest - counts.begin() != index)
            continue;
        if (!filter.empty())
            filter += ':';
        filter += suite.name();
        filter += ".*";
    }
    // Everything less everything: a shard without a suite runs nothing.
    return filter.empty() ? "-*" : filter;
}

namespace {

// Gives -1 for anything but a whole number from 0 to 1000.
int32_t EnvironmentNumber(const char* name)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return -1;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end || value < 0 || value > 1000 ? -1 : static_cast<int32_t>(value);
}

} // namespace

bool KeepToSuiteShard(testing::UnitTest& tests)
{
    if (!std::getenv("TARV_TEST_SUITE_SHARDS"))
        return true;
    const int32_t shards = EnvironmentNumber("TARV_TEST_SUITE_SHARDS");
    const int32_t index = EnvironmentNumber("TARV_TEST_SUITE_SHARD_INDEX");
    if (shards < 1 || index < 0 || index >= shards) {
        std::cerr << "TARV_TEST_SUITE_SHARDS and TARV_TEST_SUITE_SHARD_INDEX name no shard\n";
        return false;
    }
    if (std::string_view(GTEST_FLAG_GET(filter)) == "*")
        GTEST_FLAG_SET(filter, SuiteShardFilter(tests, shards, index));
    return true;
}

} // namespace Tarv::TestKit
