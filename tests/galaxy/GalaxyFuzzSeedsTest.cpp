// The saved galaxy sections the galaxy tests replay (tests/data/galaxy-
// sections, rich mid-game galaxies, each in both encodings) and the galaxy
// fuzz target's seeds (fuzz/corpus/galaxy: small galaxies, one feature
// each, in the binary encoding, whose size the fuzzer's rate follows) are
// written by the galaxy itself. When the saved layout changes they go
// stale (a binary section then loses its place at the first changed record
// and fuzzes nothing past it), so each must read whole and write back to
// its own bytes, and a text section's binary twin must be what the galaxy
// writes of it. Run with DRAVIX_REWRITE_SEEDS=1 after a change of layout
// to write every section anew from its text form and every fuzz seed anew
// from its scenario.
#include "archive/FileArchiveSystem.h"
#include "entity/model/Entity.h"
#include "facets/IPlayerOwned.h"
#include "galaxy/Galaxy.h"
#include "galaxy/GalaxySection.h"
#include "support/GalaxyScenario.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

const std::filesystem::path kSectionFolder = std::filesystem::path(TEST_DATA_DIR) / "galaxy-sections";
const std::filesystem::path kFuzzSeedFolder = GALAXY_SEEDS_DIR;

// Seeds made to be damaged, which no galaxy writes.
bool IsDamagedOnPurpose(const std::filesystem::path& seed)
{
    return seed.stem() == "claims-two-billion";
}

std::vector<std::filesystem::path> TextSeeds()
{
    std::vector<std::filesystem::path> seeds;
    for (const std::filesystem::path& folder : {kSectionFolder, kFuzzSeedFolder})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".txt" && !IsDamagedOnPurpose(entry.path()))
                seeds.push_back(entry.path());
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

// The data folders of the galaxy a seed is read into: the galaxy tests'
// definitions, with what the scenario that wrote the seed named beside
// them.
std::vector<std::string> DataFoldersFor(const std::filesystem::path& seed)
{
    if (seed.stem() == "generated-duel")
        return TestKit::GalaxyScenario::ScenarioDataFolders();
    return {TestKit::GalaxyScenario::DefaultDataFolder()};
}

std::string Written(Galaxy& galaxy, const std::string& path, bool binary)
{
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* writer = system.OpenForWrite(TestKit::Wide(path), true, binary);
    if (!writer)
        return {};
    WriteGalaxySection(*writer, galaxy);
    if (!system.Close(writer))
        return {};
    return TestKit::ReadFileBytes(path);
}

TEST(GalaxyFuzzSeeds, EachReadsWholeAndIsWhatTheGalaxyWritesOfIt)
{
    const bool rewrite = std::getenv("DRAVIX_REWRITE_SEEDS") != nullptr;
    const TestKit::ScratchFolder scratch;
    const std::vector<std::filesystem::path> seeds = TextSeeds();
    ASSERT_FALSE(seeds.empty());
    // A seed reads into a galaxy of its own, made with the definitions of
    // the seed before it when their data folders are the same: loading the
    // definitions was most of a seed's time.
    std::unique_ptr<TestKit::GalaxyScenario> world;
    std::vector<std::string> worldFolders;
    for (const std::filesystem::path& seed : seeds) {
        SCOPED_TRACE(seed.filename().string());
        if (DataFoldersFor(seed) != worldFolders) {
            world.reset();
            worldFolders = DataFoldersFor(seed);
            world = std::make_unique<TestKit::GalaxyScenario>(worldFolders, TestKit::GalaxyScenario::kDefaultSeed);
        }
        Galaxy galaxy(world->Pool());
        FileArchiveSystem& system = GetFileArchiveSystem();
        FileArchive* reader = system.OpenForRead(TestKit::Wide(seed.string()), true);
        ASSERT_TRUE(reader);
        EXPECT_TRUE(ReadGalaxySection(*reader, galaxy));
        EXPECT_TRUE(system.Close(reader));
        for (const bool binary : {false, true}) {
            std::filesystem::path twin = seed;
            twin.replace_extension(binary ? ".bin" : ".txt");
            const std::string bytes = Written(galaxy, scratch.File(twin.filename().string()), binary);
            ASSERT_FALSE(bytes.empty());
            if (rewrite) {
                std::ofstream(twin, std::ios::binary) << bytes;
                continue;
            }
            EXPECT_TRUE(bytes == TestKit::ReadFileBytes(twin.string()))
                << twin.filename() << " is stale: run this test with DRAVIX_REWRITE_SEEDS=1";
        }
    }
}

// A small galaxy for the fuzz target: one feature, a few kilobytes.
struct SmallSeed {
    const char* name;
    std::function<void(TestKit::GalaxyScenario&)> build;
};

const GalaxyPosition kSeedOrigin(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});

const SmallSeed kSmallSeeds[] = {
    // A star and its planet, a few ticks on.
    {"terran-world",
     [](TestKit::GalaxyScenario& scenario) {
         scenario.PlaceTerranWorld(kSeedOrigin, {150000.0f, 0.0f, 0.0f});
         scenario.Flush();
         scenario.RunTicks(3);
     }},
    // Two stars and their planets joined by lanes.
    {"star-chain",
     [](TestKit::GalaxyScenario& scenario) {
         scenario.PlaceStarChain(kSeedOrigin, 2);
         scenario.Flush();
         scenario.RunTicks(3);
     }},
    // Two armed cruisers of two players fighting at a planet: weapons,
    // shots in flight, damage.
    {"cruiser-fight",
     [](TestKit::GalaxyScenario& scenario) {
         Entity* planet = scenario.PlaceTerranWorld(kSeedOrigin, {30000.0f, 0.0f, 0.0f});
         scenario.Flush();
         scenario.PlaceBuiltShip(u"CapitalShipCruiser", *planet, {2000.0f, 0.0f, 0.0f}, 0);
         scenario.PlaceBuiltShip(u"CapitalShipCruiser", *planet, {-2000.0f, 0.0f, 0.0f}, 1);
         scenario.RunTicks(40);
     }},
    // A planet's module under way.
    {"planet-module",
     [](TestKit::GalaxyScenario& scenario) {
         Entity* planet = scenario.PlaceTerranWorld(kSeedOrigin, {30000.0f, 0.0f, 0.0f});
         scenario.Flush();
         planet->GetIPlayerOwned()->SetPlayerIndex(0, false);
         scenario.PlaceModule(u"ModuleGunTower", *planet, {4000.0f, 0.0f, 0.0f}, 0);
         // The module joins the galaxy at the flush that ends the tick,
         // before any save; a save before it would name a module it leaves
         // out.
         scenario.Flush();
         scenario.RunTicks(3);
     }},
};

// Reads the section at the path whole into the world's galaxy.
void ReadWhole(const std::filesystem::path& path, TestKit::GalaxyScenario& world)
{
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* reader = system.OpenForRead(TestKit::Wide(path.string()), true);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(ReadGalaxySection(*reader, world.World()));
    EXPECT_TRUE(system.Close(reader));
}

// Each fuzz seed reads whole and writes back to its own bytes. With
// DRAVIX_REWRITE_SEEDS set, each is written anew from its scenario, as a
// galaxy loaded from the scenario's save writes it.
TEST(GalaxyFuzzSeeds, EachSmallSeedReadsWholeAndWritesItself)
{
    const bool rewrite = std::getenv("DRAVIX_REWRITE_SEEDS") != nullptr;
    const TestKit::ScratchFolder scratch;
    for (const SmallSeed& seed : kSmallSeeds) {
        SCOPED_TRACE(seed.name);
        const std::filesystem::path path = kFuzzSeedFolder / (std::string(seed.name) + ".bin");
        if (rewrite) {
            TestKit::GalaxyScenario built;
            seed.build(built);
            std::ofstream(path, std::ios::binary) << Written(built.World(), scratch.File("seed"), true);
        }
        TestKit::GalaxyScenario world;
        ReadWhole(path, world);
        const std::string written = Written(world.World(), scratch.File("seed"), true);
        if (rewrite) {
            std::ofstream(path, std::ios::binary) << written;
            continue;
        }
        EXPECT_TRUE(written == TestKit::ReadFileBytes(path.string()))
            << path.filename() << " is stale: run this test with DRAVIX_REWRITE_SEEDS=1";
    }
}

// Each small seed is what its scenario writes, whatever ran before it in
// the process, and a galaxy loaded from the scenario's save writes the same
// bytes again in either encoding: the save loses nothing.
TEST(GalaxyFuzzSeeds, EachSmallScenarioWritesItsSeedAndLoadsBackWhole)
{
    const TestKit::ScratchFolder scratch;
    for (const SmallSeed& seed : kSmallSeeds) {
        SCOPED_TRACE(seed.name);
        TestKit::GalaxyScenario built;
        seed.build(built);
        const std::filesystem::path stored = kFuzzSeedFolder / (std::string(seed.name) + ".bin");
        EXPECT_TRUE(Written(built.World(), scratch.File("built"), true) == TestKit::ReadFileBytes(stored.string()));
        for (const bool binary : {false, true}) {
            SCOPED_TRACE(binary ? "binary" : "text");
            const std::string first = Written(built.World(), scratch.File("first"), binary);
            TestKit::GalaxyScenario loaded;
            ReadWhole(scratch.File("first"), loaded);
            const std::string second = Written(loaded.World(), scratch.File("second"), binary);
            if (binary)
                EXPECT_TRUE(second == first);
            else
                EXPECT_EQ(second, first);
        }
    }
}

} // namespace
} // namespace Tarv
