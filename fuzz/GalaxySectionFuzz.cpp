// Feeds arbitrary bytes to the galaxy's read, in either encoding, as a
// saved galaxy section: whatever the counts, ids, names and values, the read
// stays inside its buffers, costs only what the data holds and leaves a
// galaxy that can be written. What was read is then written in binary,
// read into a fresh galaxy, written as text, read into another and written
// in binary again, which must give the bytes first written (once a saved
// state: an input that leaves the galaxy as an earlier one did has nothing
// new to round trip). Then every entity of one type (the input's middle
// byte picks it) that can die dies, the galaxy runs a few ticks, from
// frame 0, on which every pass runs, its full checksum is taken and it is
// torn down: what a load leaves must hold up in the simulation too, and a
// link the load left that a death's leaving does not reach is followed by
// the checksum, which sums every link. What the ticks left must then save
// and read back to the same bytes, in binary: a value the load would hold
// to what runs on (a hull, a price) that the ticks carried outside it
// would otherwise come back changed. The definitions are those of the
// galaxy tests, loaded once from memory files; nothing touches the disk.

#include "GalaxyDataWorld.h"
#include "archive/FileArchiveSystem.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityType.h"
#include "facets/EntityLife.h"
#include "facets/combat/IDamage.h"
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

// Every entity of the type that has a hull, alive and no orbit body (which
// never dies), dies as a shot would kill it.
void KillEveryOne(Galaxy& galaxy, EntityType type)
{
    EntityList doomed;
    for (Entity* entity : galaxy.EntitiesOfType(type)) {
        if (entity->GetIDamage() && !entity->GetIOrbitBody() && IsEntityAlive(*entity))
            doomed.PushBack(entity);
    }
    // A death can take others along: each dies once.
    for (Entity* entity : doomed) {
        if (IsEntityAlive(*entity))
            entity->GetIDamage()->DestroyBy(nullptr, false);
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

// The bytes written at `path` read back into a fresh galaxy; a read of
// what a galaxy wrote must not fail.
void ReadBack(const char16_t* path, Galaxy& again)
{
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* reader = system.OpenForRead(path, true);
    if (!reader)
        std::abort();
    const bool read = ReadGalaxySection(*reader, again);
    if (!read || !system.Close(reader))
        std::abort();
}

// The galaxy written in the encoding gives the expected bytes.
void CheckWrites(Galaxy& galaxy, bool binary, const std::vector<uint8_t>& expected)
{
    const std::vector<uint8_t>* rewritten = Written(galaxy, binary, u"again");
    if (!rewritten || *rewritten != expected)
        std::abort();
}

// The binary bytes at "copy" read back, written as text, that text read
// back and written in binary again give the bytes first written: one chain
// checks both encodings, each read and written once. Where the text
// encoding refuses a value the binary one carried, the binary round trip
// is checked alone.
void CheckChain(World& world, const std::vector<uint8_t>& binary)
{
    Galaxy fromBinary(world.pool);
    ReadBack(u"copy", fromBinary);
    if (!Written(fromBinary, false, u"text")) {
        CheckWrites(fromBinary, true, binary);
        return;
    }
    Galaxy fromText(world.pool);
    ReadBack(u"text", fromText);
    CheckWrites(fromText, true, binary);
}

// Both encodings round trip, the binary one first: its bytes tell whether
// this state was checked before. Where the binary encoding refused a
// value, the text one round trips alone.
void CheckRoundTrips(World& world, Galaxy& galaxy)
{
    if (const std::vector<uint8_t>* binary = Written(galaxy, true, u"copy")) {
        if (!Fuzz::RoundTrippedBefore(u"galaxy", *binary))
            CheckChain(world, *binary);
        return;
    }
    if (const std::vector<uint8_t>* text = Written(galaxy, false, u"copy")) {
        Galaxy again(world.pool);
        ReadBack(u"copy", again);
        CheckWrites(again, false, *text);
    }
}

// What the ticks left saves and reads back to the same bytes, once a state.
// The binary encoding alone: the text one reads through the same checks,
// and its round trip is a third of a run.
void CheckRunOnRoundTrips(World& world, Galaxy& galaxy)
{
    const std::vector<uint8_t>* binary = Written(galaxy, true, u"copy");
    if (!binary || Fuzz::RoundTrippedBefore(u"galaxy", *binary))
        return;
    Galaxy again(world.pool);
    ReadBack(u"copy", again);
    CheckWrites(again, true, *binary);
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
    Fuzz::CountReportsOnly();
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
    if (size > 0)
        KillEveryOne(galaxy, static_cast<EntityType>(data[size / 2] % kEntityTypeCount));
    RunTicks(world, galaxy);
    galaxy.ComputeChecksum(true);
    CheckRunOnRoundTrips(world, galaxy);
    PrintDigest(galaxy);
    World::EndRun();
    return 0;
}
