// The galaxy fuzz target's seeds are saved galaxy sections written by the
// galaxy itself, each in both encodings. When the saved layout changes they
// go stale (a binary seed then loses its place at the first changed record
// and fuzzes nothing past it), so each text seed must read whole and write
// back to its own bytes, and its binary twin must be what the galaxy writes
// of it. Run with DRAVIX_REWRITE_SEEDS=1 to write every seed anew from its
// text form after a change of layout.
#include "archive/FileArchiveSystem.h"
#include "galaxy/Galaxy.h"
#include "galaxy/GalaxySection.h"
#include "support/GalaxyScenario.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

const std::filesystem::path kSeedFolder = std::filesystem::path(TEST_DATA_DIR) / ".." / ".." / "fuzz" / "corpus" /
                                          "galaxy";

// Seeds made to be damaged, which no galaxy writes.
bool IsDamagedOnPurpose(const std::filesystem::path& seed)
{
    return seed.stem() == "claims-two-billion";
}

std::vector<std::filesystem::path> TextSeeds()
{
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(kSeedFolder))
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

} // namespace
} // namespace Tarv
