// Feeds arbitrary bytes to galaxy generation as a scenario file, in either
// encoding: whatever the counts, names, indices and parameters, the file
// reads inside its buffers, writes back in both encodings to bytes that
// read and write again to themselves, and a galaxy is generated from it
// (the explicit map, or the randomizer's) and runs a tick. The
// definitions, the scenario definition and the string table are those of
// the scenario tests, loaded once from memory files; nothing touches the
// disk.

#include "ScenarioDataWorld.h"
#include "archive/FileArchiveSystem.h"
#include "foundation/Core.h"
#include "galaxy/Galaxy.h"
#include "galaxy/scenario/GalaxyScenario.h"
#include "galaxy/scenario/GalaxySetup.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace Tarv;

constexpr char16_t kScenarioName[] = u"Fuzzed";
constexpr char kScenarioFile[] = "scenario-data/Galaxy/Fuzzed.galaxy";

using World = Fuzz::ScenarioDataWorld;

std::vector<uint8_t> Written(Tarv::GalaxyScenario& scenario, bool binary)
{
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* writer = system.OpenForWrite(u"copy", false, binary);
    if (!writer)
        std::abort();
    scenario.Write(*writer);
    if (!system.Close(writer))
        return {};
    return *Fuzz::MemoryFilesOnly().Find("copy");
}

// Read back and written again, a written scenario gives its own bytes.
void CheckRoundTrip(const std::vector<uint8_t>& written, bool binary)
{
    if (written.empty())
        return;
    Fuzz::MemoryFilesOnly().Put("copy", std::vector<uint8_t>(written));
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* reader = system.OpenForRead(u"copy", false);
    if (!reader)
        std::abort();
    Tarv::GalaxyScenario read;
    read.Read(*reader);
    if (!system.CloseRead(reader).CleanAndWhole())
        std::abort();
    if (Written(read, binary) != written)
        std::abort();
}

// Two to four players, as the input's length says, in slots of their own.
void SetLobby(Galaxy& galaxy, size_t size)
{
    PlayerSetup setup;
    setup.type = 1;
    const auto players = static_cast<int32_t>(2 + size % 3);
    for (int32_t slot = 0; slot < PlayerSetup::kSlotCount; ++slot) {
        setup.slots[slot].actualRace = EntityDefName(u"PlayerSurveyor");
        if (slot < players)
            setup.slots[slot].status = slot == 0 ? PlayerSlotStatus::Human : PlayerSlotStatus::AI;
    }
    galaxy.Players().SetPlayerSetup(setup);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    Fuzz::MemoryFilesOnly().Put(kScenarioFile, {data, size});
    Tarv::GalaxyScenario scenario;
    if (Tarv::GalaxyScenario::LoadByFileName(static_cast<int32_t>(GalaxyScenarioFileLocation::BuiltInSmall), scenario,
                                             kScenarioName)) {
        for (const bool binary : {false, true})
            CheckRoundTrip(Written(scenario, binary), binary);
        Galaxy galaxy(world.pool);
        SetLobby(galaxy, size);
        GetCore().SynchronisedRandom().Seed(static_cast<int32_t>(size % 1000) + 1);
        GalaxySetup setup;
        setup.scenarioFileName = kScenarioName;
        setup.scenarioFileLocation = static_cast<int32_t>(GalaxyScenarioFileLocation::BuiltInSmall);
        galaxy.Create(setup);
        galaxy.Update();
    }
    Fuzz::MemoryFilesOnly().Remove(kScenarioFile);
    Fuzz::MemoryFilesOnly().Remove("copy");
    return 0;
}
