#include "game/NameSystem.h"

#include "files/DataFileSystem.h"
#include "files/StringSystem.h"
#include "foundation/RandomStream.h"
#include "support/ScopedEnvironment.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Tarv {
namespace {

// A string table of the given ids, in order, each valued after its id.
class NameSystemTest : public testing::Test {
protected:
    void LoadTable(const std::vector<std::string>& ids)
    {
        std::vector<std::string> lines{"NumStrings " + std::to_string(ids.size())};
        for (const std::string& id : ids) {
            lines.push_back("StringInfo");
            lines.push_back("\tID \"" + id + "\"");
            lines.push_back("\tValue \"" + id + " text\"");
        }
        std::filesystem::create_directories(folder.File("String"));
        TestKit::WriteFileBytes(folder.File("String/English.str"), TestKit::TextArchiveFile(lines));
        files.AddBaseRoot(TestKit::Wide(folder.Path()));
        strings.Load(files);
    }
    std::vector<int32_t> Entries(const NameSystem::NameStringIndices& pool) const
    {
        return std::vector<int32_t>(pool.begin(), pool.end());
    }

    TestKit::ScopedEnvironment language{"DRAVIX_LANGUAGE", std::nullopt};
    TestKit::ScratchFolder folder;
    DataFileSystem files;
    StringSystem strings;
    NameSystem names;
};

// Pools hold table positions in table order; the pattern may stand
// anywhere in an id; a pool keeps the first 512.
TEST_F(NameSystemTest, PoolsHoldTheTablePositionsOfTheMatchingIds)
{
    std::vector<std::string> ids{"IDS_STARNAME_VELA", "IDS_HELLO", "OLD_IDS_STARNAME_ARKON", "IDS_STARNAME"};
    for (int32_t i = 0; i < 600; ++i)
        ids.push_back("IDS_PLANETNAME_" + std::to_string(i));
    LoadTable(ids);
    names.BuildNamePools(strings);

    EXPECT_EQ(Entries(names.pools[NameSystem::kStarNames]), (std::vector<int32_t>{0, 2}));
    const NameSystem::NameStringIndices& planets = names.pools[NameSystem::kPlanetNames];
    ASSERT_EQ(planets.Count(), 512);
    EXPECT_EQ(planets[0], 4);
    EXPECT_EQ(planets[511], 515);

    // Collecting appends; building again starts afresh.
    NameSystem::CollectStringIndices(names.pools[NameSystem::kStarNames], u"HELLO", strings);
    EXPECT_EQ(Entries(names.pools[NameSystem::kStarNames]), (std::vector<int32_t>{0, 2, 1}));
    names.BuildNamePools(strings);
    EXPECT_EQ(Entries(names.pools[NameSystem::kStarNames]), (std::vector<int32_t>{0, 2}));
}

// The stream seeded 1234 draws 0.662, 0.135, 0.041, 0.940, 0.411; over five
// entries these pick positions 3, 0, 0, 4, 2, and the swaps (0 3), (1 0),
// (2 0), (3 4), (4 2) turn 0 1 2 3 4 into 2 3 0 4 1.
TEST_F(NameSystemTest, AShuffledCopyDrawsOncePerEntryFromTheGivenStream)
{
    LoadTable({"IDS_STARNAME_A", "IDS_STARNAME_B", "IDS_STARNAME_C", "IDS_STARNAME_D", "IDS_STARNAME_E",
               "IDS_PLANETNAME_ONLY"});
    names.BuildNamePools(strings);
    RandomStream random(1234);
    NameSystem::NameStringIndices shuffled;
    EXPECT_EQ(Entries(names.GetShuffledNames(NameSystem::kStarNames, shuffled, random)),
              (std::vector<int32_t>{2, 3, 0, 4, 1}));
    EXPECT_EQ(Entries(names.pools[NameSystem::kStarNames]), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    RandomStream fiveDraws(1234);
    for (int32_t i = 0; i < 5; ++i)
        fiveDraws.NextFloat();
    EXPECT_EQ(random, fiveDraws);

    // The same state gives the same order.
    RandomStream again(1234);
    NameSystem::NameStringIndices second;
    EXPECT_EQ(Entries(names.GetShuffledNames(NameSystem::kStarNames, second, again)), Entries(shuffled));

    // One name comes back as it was, after one draw; an unknown pool gives
    // nothing and draws nothing.
    RandomStream one(1234);
    EXPECT_EQ(Entries(names.GetShuffledNames(NameSystem::kPlanetNames, shuffled, one)), std::vector<int32_t>{5});
    RandomStream oneDraw(1234);
    oneDraw.NextFloat();
    EXPECT_EQ(one, oneDraw);
    EXPECT_TRUE(names.GetShuffledNames(2, shuffled, one).IsEmpty());
    EXPECT_EQ(one, oneDraw);
}

TEST_F(NameSystemTest, AnEmptyPoolDrawsNothing)
{
    LoadTable({"IDS_HELLO"});
    names.BuildNamePools(strings);
    RandomStream random(99);
    NameSystem::NameStringIndices shuffled;
    shuffled.PushBack(7);
    EXPECT_TRUE(names.GetShuffledNames(NameSystem::kStarNames, shuffled, random).IsEmpty());
    EXPECT_EQ(random, RandomStream(99));
}

} // namespace
} // namespace Tarv
