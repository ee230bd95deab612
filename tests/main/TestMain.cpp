// The test binaries' entry: GoogleTest's, but for the shards that keep
// each suite whole (support/SuiteShards.h).
#include "support/SuiteShards.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!Tarv::TestKit::KeepToSuiteShard(*testing::UnitTest::GetInstance()))
        return 1;
    return RUN_ALL_TESTS();
}
