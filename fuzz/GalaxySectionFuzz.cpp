// Feeds arbitrary bytes to the galaxy's read, in either encoding, as a
// saved galaxy section: whatever the counts, ids, names and values, the read
// stays inside its buffers, costs only what the data holds and leaves a
// galaxy that can be written. What was read is then written in both
// encodings, read into a fresh galaxy and written again, which must give the
// same bytes (once a saved state: an input that leaves the galaxy as an
// earlier one did has nothing new to round trip). The galaxy read then runs
// a few ticks, from frame 0, on which every pass runs, and is torn down:
// what a load leaves must hold up in the simulation too. The definitions are those of the galaxy tests, loaded
// once from memory files; nothing touches the disk.

#include "GalaxyDataWorld.h"
#include "archive/FileArchiveSystem.h"
#include "galaxy/Galaxy.h"
#include "galaxy/GalaxySection.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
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

// The galaxy written in the encoding to the memory file path; none where
// a value the encoding cannot carry was refused, as it must be. The bytes
// stay where they were written: a galaxy section is hundreds of kilobytes.
const std::vector<uint8_t>* Written(Galaxy& galaxy, bool binary, const char16_t* path)
{
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* writer = system.OpenForWrite(path, true, binary);
    if (!writer)
        std::abort();
    WriteGalaxySection(*writer, galaxy);
    if (!system.Close(writer))
        return nullptr;
    return Fuzz::MemoryFilesOnly().Find(std::string(path, path + std::char_traits<char16_t>::length(path)));
}

// Read into a fresh galaxy and written again, a written galaxy gives its
// own bytes; `written` is what the galaxy wrote at `path`.
void CheckRoundTrip(World& world, const std::vector<uint8_t>& written, bool binary, const char16_t* path)
{
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* reader = system.OpenForRead(path, true);
    if (!reader)
        std::abort();
    Galaxy again(world.pool);
    const bool read = ReadGalaxySection(*reader, again);
    if (!read || !system.Close(reader))
        std::abort();
    const std::vector<uint8_t>* rewritten = Written(again, binary, u"again");
    if (!rewritten || *rewritten != written)
        std::abort();
}

// Both encodings round trip, the binary one first: its bytes tell whether
// this state was checked before.
void CheckRoundTrips(World& world, Galaxy& galaxy)
{
    const std::vector<uint8_t>* binary = Written(galaxy, true, u"copy");
    if (binary && Fuzz::RoundTrippedBefore(u"galaxy", *binary))
        return;
    if (binary)
        CheckRoundTrip(world, *binary, true, u"copy");
    if (const std::vector<uint8_t>* text = Written(galaxy, false, u"copy"))
        CheckRoundTrip(world, *text, false, u"copy");
}

// With DRAVIX_FUZZ_DIGEST set, each run prints a digest of the galaxy it
// leaves after its ticks: an input run after others must print what it
// prints alone, which shows that nothing of one run reaches the next.
void PrintDigest(Galaxy& galaxy)
{
    static const bool wanted = std::getenv("DRAVIX_FUZZ_DIGEST") != nullptr;
    if (!wanted)
        return;
    const std::vector<uint8_t>* bytes = Written(galaxy, true, u"copy");
    const size_t digest =
        bytes ? std::hash<std::string_view>{}({reinterpret_cast<const char*>(bytes->data()), bytes->size()}) : 0;
    std::fprintf(stderr, "galaxy digest %016zx\n", digest);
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
    CheckRoundTrips(world, galaxy);
    RunTicks(world, galaxy);
    PrintDigest(galaxy);
    World::EndRun();
    return 0;
}
