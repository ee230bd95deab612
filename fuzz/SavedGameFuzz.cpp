// Feeds arbitrary bytes, in either encoding, to the reads of a whole saved
// game and of a recording: whatever the counts (sections, entities,
// checksums, clumps, commands per clump, the screens' sections: camera,
// interface, selection), the reads stay inside their
// buffers and cost only what the data holds. A saved game read whole is
// written in both encodings, read back and written again, which must give
// the same bytes; one refused leaves an empty galaxy. The definitions are
// those of the galaxy tests, loaded once from memory files; nothing touches
// the disk.

#include "GalaxyDataWorld.h"
#include "archive/FileArchiveSystem.h"
#include "foundation/Core.h"
#include "galaxy/Galaxy.h"
#include "game/GameEventSystem.h"
#include "game/recording/Recorder.h"
#include "game/save/SavedGame.h"
#include "game/stats/GameStats.h"
#include "game/sync/SyncState.h"
#include "game/commands/CommandGameCallback.h"
#include "game/transport/CommandSystem.h"
#include "input/Selection.h"
#include "input/UserInputSystem.h"
#include "input/actions/ActionDispatcher.h"
#include "input/actions/PlayerActionHost.h"
#include "input/mainview/PlayerGameView.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace Tarv;

class NoPeers final : public CommandSystemHost {
public:
    int32_t LocalPlayerIndex() const override { return 0; }
    int32_t PlayerIndexOfPeer(uint32_t) const override { return -1; }
    bool IsPlayingBack() const override { return true; }
};

struct World : Fuzz::GalaxyDataWorld {
    NoPeers host;
};

// One player's screens, whose sections a saved game holds: the camera, the
// interface with its hot-key groups, the selection. Nothing is sent.
struct Screens {
    explicit Screens(Galaxy& galaxy)
        : dispatcher(selection, galaxy, commands, host, input), view(galaxy, selection, dispatcher.Orders())
    {
    }

    UserInputSystem input;
    CommandGameCallback commands;
    PlayerActionHost host;
    Selection selection;
    ActionDispatcher dispatcher;
    PlayerGameView view;
};

// A game's parts, fresh for each run.
struct SavedState {
    explicit SavedState(World& world) : galaxy(world.pool), commands(world.host) {}

    SavedGameParts Parts() { return {tick, seconds, galaxy, events, random, stats, sync, &screens.view}; }

    int32_t tick = 0;
    double seconds = 0.0;
    Galaxy galaxy;
    GameEventSystem events;
    RandomStream random;
    GameStats stats;
    SyncState sync;
    CommandSystem commands;
    // Let go before the galaxy they watch.
    Screens screens{galaxy};
};

std::vector<uint8_t> Written(SavedState& game, bool binary)
{
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* writer = system.OpenForWrite(u"copy", true, binary);
    if (!writer)
        std::abort();
    SavedGameParts parts = game.Parts();
    WriteSavedGame(*writer, parts, true);
    if (!system.Close(writer))
        return {};
    return *Fuzz::MemoryFilesOnly().Find("copy");
}

bool IsEmpty(Galaxy& galaxy)
{
    for (int32_t type = 0; type < kEntityTypeCount; ++type) {
        if (!galaxy.EntitiesOfType(static_cast<EntityType>(type)).IsEmpty())
            return false;
    }
    return true;
}

void CheckRoundTrip(World& world, const std::vector<uint8_t>& written, bool binary)
{
    if (written.empty())
        return;
    Fuzz::MemoryFilesOnly().Put("copy", std::vector<uint8_t>(written));
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* reader = system.OpenForRead(u"copy", true);
    if (!reader)
        std::abort();
    auto game = std::make_unique<SavedState>(world);
    SavedGameParts parts = game->Parts();
    const SavedGameRead read = ReadSavedGame(*reader, parts);
    if (read != SavedGameRead::Read || !system.Close(reader))
        std::abort();
    if (Written(*game, binary) != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    world.StartRun(data, size);
    FileArchiveSystem& system = GetFileArchiveSystem();
    {
        FileArchive* archive = system.OpenForRead(u"input", true);
        if (!archive)
            return 0;
        auto game = std::make_unique<SavedState>(world);
        SavedGameParts parts = game->Parts();
        const SavedGameRead read = ReadSavedGame(*archive, parts);
        system.Close(archive);
        if (read == SavedGameRead::Damaged && !IsEmpty(game->galaxy))
            std::abort();
        if (read == SavedGameRead::Read) {
            for (const bool binary : {false, true})
                CheckRoundTrip(world, Written(*game, binary), binary);
        }
    }
    // The same bytes as a recording.
    auto game = std::make_unique<SavedState>(world);
    SavedGameParts parts = game->Parts();
    Recorder recorder;
    if (!recorder.StartPlayback(parts, game->commands, u"input") &&
        (!game->commands.clumps.empty() || recorder.HasTicksToPlay()))
        std::abort();
    World::EndRun();
    return 0;
}
