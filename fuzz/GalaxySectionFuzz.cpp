// Feeds arbitrary bytes to the galaxy's read, in either encoding, as a
// saved galaxy section: whatever the counts, ids, names and values, the read
// stays inside its buffers, costs only what the data holds and leaves a
// galaxy that can be written. What was read is then written in both
// encodings, read into a fresh galaxy and written again, which must give the
// same bytes. The galaxy read then runs a few ticks, from frame 0, on which
// every pass runs, and is torn down: what a load leaves must hold up in the
// simulation too. The definitions are those of the galaxy tests, loaded
// once from memory files; nothing touches the disk.

#include "GalaxyDataWorld.h"
#include "archive/FileArchiveSystem.h"
#include "galaxy/Galaxy.h"
#include "galaxy/GalaxySection.h"

#include <cstdlib>
#include <vector>

namespace {

using namespace Tarv;

// Frame 0 runs every pass; the next ones the passes of every frame.
constexpr int32_t kTicksAfterLoad = 3;

using World = Fuzz::GalaxyDataWorld;

void RunTicks(World& world, Galaxy& galaxy)
{
    for (int32_t i = 0; i < kTicksAfterLoad; ++i) {
        galaxy.Update();
        world.clock.EndTick();
    }
}

std::vector<uint8_t> Written(Galaxy& galaxy, bool binary)
{
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* writer = system.OpenForWrite(u"copy", true, binary);
    if (!writer)
        std::abort();
    WriteGalaxySection(*writer, galaxy);
    if (!system.Close(writer))
        return {}; // a value the encoding cannot carry: refused, as it must be
    return *Fuzz::MemoryFilesOnly().Find("copy");
}

// Read into a fresh galaxy and written again, a written galaxy gives its
// own bytes.
void CheckRoundTrip(World& world, const std::vector<uint8_t>& written, bool binary)
{
    if (written.empty())
        return;
    Fuzz::MemoryFilesOnly().Put("copy", std::vector<uint8_t>(written));
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* reader = system.OpenForRead(u"copy", true);
    if (!reader)
        std::abort();
    Galaxy galaxy(world.pool);
    const bool read = ReadGalaxySection(*reader, galaxy);
    if (!read || !system.Close(reader))
        std::abort();
    if (Written(galaxy, binary) != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    world.StartRun(data, size);
    FileArchiveSystem& system = GetFileArchiveSystem();
    // The input's length picks the float form, so both are exercised.
    FileArchive* archive = system.OpenForRead(u"input", size % 2 == 1);
    if (!archive)
        return 0;
    Galaxy galaxy(world.pool);
    ReadGalaxySection(*archive, galaxy);
    system.Close(archive);
    for (const bool binary : {false, true})
        CheckRoundTrip(world, Written(galaxy, binary), binary);
    RunTicks(world, galaxy);
    World::EndRun();
    return 0;
}
