// A peer's command with a value out of its range is refused as it is read,
// reported, and nothing of it runs.
#include "archive/BitStreamArchive.h"
#include "game/commands/DiplomacyCommands.h"
#include "game/commands/ProductionCommands.h"
#include "game/commands/SessionCommands.h"
#include "game/commands/UnitOrderCommands.h"
#include "support/TestSupport.h"

#include "game/commands/CommandTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace Tarv {
namespace {

// Turns a filler into a factory: every call builds a new T, and the fields the filler leaves alone
// keep T's defaults. T has to be named by the caller because it cannot be deduced from a lambda
// through std::function; once named, the lambda's auto& becomes T&.
template <class T>
std::function<std::unique_ptr<Command>()> Made(std::function<void(T&)> fill)
{
    return [fill] {
        auto command = std::make_unique<T>();
        fill(*command);
        return command;
    };
}

TEST(CommandRefusal, ValuesOutOfRangeRefuseTheCommand)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        std::function<std::unique_ptr<Command>()> make;
    } cases[] = {
        {"a pause by player 12", Made<TogglePausedCommand>([](auto& c) { c.playerIndex = 12; })},
        {"a report of player 11", Made<SimulationUpdatedCommand>([](auto& c) { c.playerIndex = 11; })},
        {"a slot 10", Made<ChangePlayerSetupSlotCommand>([](auto& c) { c.playerIndex = 10; })},
        {"a slot of status 9", Made<RequestChangePlayerSetupSlotCommand>([](auto& c) {
             // The player index is an ordinary one, so the status is left as the value under test.
             c.playerIndex = 1;
             // The cast puts a raw number into the enum field, much as a peer's bytes could.
             c.slot.status = static_cast<PlayerSlotStatus>(9);
         })},
        {"a leaving player -1", Made<InGamePlayerDisconnectedCommand>([](auto& c) { c.playerIndex = -1; })},
        {"squad type 4", Made<LaunchOrDockSquadCommand>([](auto& c) { c.squadTypeIndex = 4; })},
        {"an endless offset", Made<SetCapitalShipsMoveToTargetCommand>([](auto& c) {
             c.targetOffset.y = std::numeric_limits<float>::infinity();
         })},
        {"a gift of NaN", Made<TradeResourceCommand>([nan](auto& c) {
             // An ordinary resource, so the NaN delta is what the read has to refuse.
             c.resource = 1;
             c.delta = nan;
         })},
        {"the market's resource 0", Made<ChangeMarketCommand>([](auto& c) { c.resource = 0; })},
        {"upgrade path 6", Made<ChangePlanetUpgradeQueuedLevelCommand>([](auto& c) { c.pathType = 6; })},
        {"ability slot 5", Made<IncreaseCapitalAbilityLevelCommand>([](auto& c) { c.abilityIndex = 5; })},
        {"alliance kind 5", Made<RequestAllianceChangeCommand>([](auto& c) { c.allianceType = 5; })},
        {"a bad command in a tick's list", Made<UpdateSimulationCommand>([](auto& c) {
             // The bad index sits in the inner command, so the refusal has to pass from the entry
             // through the list to the outer command.
             auto pause = std::make_unique<InGamePlayerDisconnectedCommand>();
             pause->playerIndex = 12;
             c.simulationCommands.Append(std::move(pause));
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<Command> command = c.make();
        // Set up before the read so that it receives the report, and anew for each case, so one
        // case's message cannot satisfy the next.
        const TestKit::ReportCapture reports;
        EXPECT_EQ(TestKit::ThroughBitStream(*command), nullptr);
        EXPECT_FALSE(reports.Messages().empty());
    }
}

// Whatever the bytes, a read ends inside them and refuses what it cannot
// take whole: a count far beyond the bytes there reads only what is there.
TEST(CommandRefusal, AShortMessageIsRefusedWhole)
{
    SetCapitalShipsStopCommand stop;
    for (int32_t id = 0; id < 40; ++id)
        stop.moverIDs.PushBack(id);
    BitStreamArchive writer;
    stop.Write(writer);
    // Only the stated length shrinks, by 4: the count still says 40 while the end of the ids is
    // cut off. The expected result is null, not a command with the ids that did fit.
    BitStreamArchive reader(writer.SentLength() - 4, writer.Buffer());
    const TestKit::ReportCapture reports;
    EXPECT_EQ(ReadCommand(stop.commandId, reader), nullptr);
}

} // namespace
} // namespace Tarv
