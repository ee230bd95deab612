// Feeds bytes to the command decoder as a peer's payload: the first byte
// picks the command id (beyond the 52 too) in its low six bits and the
// sender (no player, or player 0 to 2) in its top two, the rest is the
// command's fields in the bit stream. Whatever the bytes, the read stays
// inside them; a command read whole is written again and read back to the
// same fields, then executed with no game running, as a session message
// may be, which must do no harm. A simulation command then runs in the
// two-player "Duel" galaxy of the scenario tests as a tick runs it: its
// sender's reservation made and taken back when the sender is the local
// player 0, executed, and a tick run after it.

#include "ScenarioDataWorld.h"
#include "archive/BitStreamArchive.h"
#include "foundation/Core.h"
#include "galaxy/Galaxy.h"
#include "galaxy/scenario/GalaxyScenario.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "game/commands/CommandFactory.h"
#include "game/commands/CommandIds.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tarv;

bool SameBytes(const BitStreamArchive& a, const BitStreamArchive& b)
{
    return a.SentLength() == b.SentLength() && std::memcmp(a.Buffer(), b.Buffer(), a.SentLength()) == 0;
}

using World = Fuzz::ScenarioDataWorld;

// The command as a tick runs it in a fresh "Duel" galaxy, player 0 local.
void RunInGalaxy(Command& command, World& world)
{
    Galaxy galaxy(world.pool);
    PlayerSetup setup;
    setup.type = 1;
    for (int32_t slot = 0; slot < PlayerSetup::kSlotCount; ++slot) {
        setup.slots[slot].actualRace = EntityDefName(u"PlayerSurveyor");
        if (slot < 2)
            setup.slots[slot].status = PlayerSlotStatus::Human;
    }
    galaxy.Players().SetPlayerSetup(setup);
    GetCore().SynchronisedRandom().Seed(7);
    GalaxySetup galaxySetup;
    galaxySetup.scenarioFileName = u"Duel";
    galaxySetup.scenarioFileLocation = static_cast<int32_t>(GalaxyScenarioFileLocation::BuiltInSmall);
    galaxy.Create(galaxySetup);
    galaxy.Players().localPlayerIndex = 0;
    galaxy.Update();
    if (command.senderPlayerIndex == 0) {
        command.ApplyLocalReservation(&galaxy);
        command.UndoLocalReservation(&galaxy);
    }
    command.Execute(&galaxy);
    galaxy.Update();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::SilenceReports();
    static World world;
    if (size == 0)
        return 0;
    // Ids 52 to 63 have no class: the decoder must refuse them.
    const int32_t commandId = data[0] % 64;
    const int32_t sender = data[0] / 64 - 1;
    BitStreamArchive payload(static_cast<int32_t>(size - 1), data + 1);
    const std::unique_ptr<Command> command = ReadCommand(commandId, payload);
    if (!command)
        return 0;
    if (commandId >= 52)
        std::abort();

    BitStreamArchive written;
    command->Write(written);
    BitStreamArchive again(written.SentLength(), written.Buffer());
    const std::unique_ptr<Command> reread = ReadCommand(commandId, again);
    if (!reread)
        std::abort();
    BitStreamArchive rewritten;
    reread->Write(rewritten);
    if (!SameBytes(written, rewritten))
        std::abort();

    command->Execute(nullptr);
    if (GetRoutingClass(commandId) == 3) {
        command->senderPlayerIndex = sender;
        RunInGalaxy(*command, world);
    }
    return 0;
}
