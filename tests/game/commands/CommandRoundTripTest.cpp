/*
 * Sends one filled command of each id through the bit stream, a text file and a binary file, and
 * compares its fields before and after. Samples() pairs an id with a function that sets the
 * fields, and Filled() applies it to a command fresh from the factory. The field bytes taken
 * before the first trip are the reference for all three. A command still equal to a default one
 * fails as well, because losing its fields would go unseen. The last test pins the names and order
 * of the migration fields, which a round trip cannot do.
 */
#include "game/commands/CommandFactory.h"
#include "game/commands/CommandIds.h"
#include "game/commands/DiplomacyCommands.h"
#include "game/commands/ProductionCommands.h"
#include "game/commands/SessionCommands.h"
#include "game/commands/UnitOrderCommands.h"
#include "game/commands/UnitSettingCommands.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include "game/commands/CommandTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace Tarv {
namespace {

// Adds the ids one by one, so order and repeats stay as given.
CommandIdList IdList(std::initializer_list<int32_t> ids)
{
    CommandIdList list;
    for (const int32_t id : ids)
        list.PushBack(id);
    return list;
}

// Serves both the change and the request for it, which name their fields alike. The caller names
// the class when passing it to Of, since a function template has no address until its argument is
// chosen.
template <class T>
void FillSlotChange(T& change)
{
    change.playerIndex = 6;
    change.slot.name = u"Altair";
    change.slot.teamIndex = 3;
    change.slot.status = PlayerSlotStatus::AI;
}

// Adding and removing get the same values, so only the command id tells the two samples apart.
template <class T>
void FillResearch(T& research)
{
    research.playerIndex = 3;
    research.researchSubjectType = EntityDefName(u"ResearchSubjectArmor");
}

// The frigate's name serves the capital ship requests too: the trips compare the name as it was
// written.
template <class T>
void FillShipRequest(T& request)
{
    request.shipBuilderID = 30;
    request.requestingPlayerIndex = 2;
    request.shipType = EntityDefName(u"FrigateScout");
}

// A command class with every field set away from its default where it has
// one to change, so a field lost on the way shows.
struct Sample {
    int32_t id;
    // Takes the base class so that samples of all commands fit one vector; it may only be run on a
    // command of this sample's id.
    std::function<void(Command&)> fill;
};

// T is named by the caller and Fill is deduced. The id is read from a default-built T instead of
// being typed in, so it follows the class. The cast is unchecked and holds because Filled()
// matches the ids before it calls the filler.
template <class T, class Fill>
Sample Of(Fill fill)
{
    return {T().commandId, [fill](Command& c) { fill(static_cast<T&>(c)); }};
}

const std::vector<Sample>& Samples()
{
    // Built on the first call and shared afterwards. The order of the entries does not matter, as
    // Filled() searches by id. A new command id needs an entry here, or the round-trip test fails
    // on a command left at its defaults.
    static const std::vector<Sample> samples = {
        Of<StartGameCommand>([](auto& start) {
            start.randomStreamSeed = 77;
            start.galaxySetup.scenarioFileName = u"TwoStars";
            start.playerSetup.type = PlayerSetupType::DirectHostNewGame;
            // Slot 2 and not the first, so the position within the slots has to survive as well.
            start.playerSetup.slots[2].name = u"Vega";
            start.playerSetup.slots[2].status = PlayerSlotStatus::Human;
        }),
        Of<UpdateSimulationCommand>([](auto& update) {
            // An empty list would look like the default one. The entry carries a sender of its
            // own, and its fields are set before the move hands it to the list.
            auto save = std::make_unique<SaveGameCommand>();
            save->fileName = u"Dusk";
            save->senderPlayerIndex = 4;
            update.simulationCommands.Append(std::move(save));
        }),
        Of<ChangePlayerSetupSlotCommand>(FillSlotChange<ChangePlayerSetupSlotCommand>),
        Of<RequestChangePlayerSetupSlotCommand>(FillSlotChange<RequestChangePlayerSetupSlotCommand>),
        Of<ChangeClientPlayerSetupTypeCommand>([](auto& type) {
            type.hostPlayerSetupType = PlayerSetupType::DirectHostSavedGame;
            type.hostExeInfo.exeStats.gameVersionString = u"1.2";
            type.hostExeInfo.savedGameFileName = u"Noon";
            type.gameOptions.researchSpeed = 2;
            type.gameOptions.arePiratesActive = false;
        }),
        Of<SetGalaxyCreationInfoCommand>([](auto& info) {
            info.galaxySetup.scenarioFileName = u"Rim";
            // Negative, so the sign has to survive.
            info.scenarioFileChecksum = -123456;
        }),
        Of<UpdateGameServerMigrationCommand>([](auto& c) {
            auto& migration = c.migration;
            migration.oldServerPlayerNetworkId = 11;
            // 4294967280, above the largest signed 32-bit value of 2147483647: an archive that
            // carries it as a signed number must give back the same bits.
            migration.newServerPlayerNetworkId = 0xFFFFFFF0u;
            migration.address = 0x7F000001u;
            migration.port = 6112;
        }),
        Of<UpdatePlayerClientInfoCommand>([](auto& info) {
            info.playerIndex = 9;
            info.clientInfo.isLagging = true;
            info.clientInfo.latency = 0.25f;
            info.clientInfo.lastKnownTick = 1400;
            info.clientInfo.userActionCount = 31.5f;
        }),
        Of<TogglePausedMessageCommand>([](auto& pause) {
            pause.isPaused = true;
            pause.playerIndex = 1;
            pause.remainingPauseCount = 2;
        }),
        Of<SimulationUpdatedCommand>([](auto& report) {
            report.playerIndex = 9;
            report.gameTimeTick = 4900;
            report.checkSum = -5;
            // 0.012 has no exact binary form, so the text file has to keep enough digits for the
            // fields to compare equal.
            report.simulationUpdateTime = 0.012f;
            report.userActionCount = 140.0f;
        }),
        Of<TogglePausedCommand>([](auto& c) { c.playerIndex = 5; }),
        Of<LobbyChatMessageCommand>([](auto& c) {
            // The space inside has to come through the text file without splitting the value.
            c.text = u"gl hf";
            c.playerIndex = 8;
        }),
        Of<InGamePlayerDisconnectedCommand>([](auto& c) {
            c.playerIndex = 2;
            c.isForSurrender = true;
        }),
        Of<SaveGameCommand>([](auto& c) { c.fileName = u"Before the raid"; }),
        Of<InGameChatMessageCommand>([](auto& chat) {
            chat.message = u"to the rim";
            chat.fromPlayer = 3;
            // Indices 0 and 9 with a gap between them, so flags that are shifted or cut short
            // would show.
            chat.sendToPlayers[0] = true;
            chat.sendToPlayers[9] = true;
            chat.messageType = 1;
        }),
        Of<RequestAllianceChangeCommand>([](auto& alliance) {
            alliance.action = 0;
            alliance.requesterPlayerIndex = 1;
            alliance.requesteePlayerIndex = 7;
            // The highest kind below the 5 that the refusal test sees turned away. Ability slot 4,
            // squad type 3 and upgrade path 5 in the samples below stand just under their refused
            // values in the same way, so the limits are held from both sides.
            alliance.allianceType = 4;
        }),
        Of<AddRemovePlanetModuleCommand>([](auto& module) {
            module.planetID = 40;
            // The grid numbers differ from one another and one is negative, so swapped parts or a
            // lost sign would show.
            module.pos = GalaxyPosition(1, -2, 3, Vector3{15.5f, 0.0f, -4.0f});
            module.moduleType = EntityDefName(u"PlanetModuleShipFactory");
            module.resourceAsteroidID = 41;
            module.count = 2;
            module.assignPositions = true;
            module.removeEntityIDs = IdList({50, 51});
        }),
        Of<RenameEntityCommand>([](auto& c) {
            c.entityID = 12;
            c.newName = u"Lantern";
        }),
        Of<AddResearchUpgradeCommand>(FillResearch<AddResearchUpgradeCommand>),
        Of<RemoveResearchUpgradeCommand>(FillResearch<RemoveResearchUpgradeCommand>),
        Of<AddCapitalShipRequestCommand>(FillShipRequest<AddCapitalShipRequestCommand>),
        Of<RemoveCapitalShipRequestCommand>(FillShipRequest<RemoveCapitalShipRequestCommand>),
        Of<AddFrigateRequestCommand>(FillShipRequest<AddFrigateRequestCommand>),
        Of<RemoveFrigateRequestCommand>(FillShipRequest<RemoveFrigateRequestCommand>),
        Of<IncreaseCapitalAbilityLevelCommand>([](auto& c) {
            c.capitalShipID = 8;
            c.abilityIndex = 4;
        }),
        Of<SetCapitalShipUseAbilityCommand>([](auto& use) {
            use.targetterID = 3;
            use.targetID = 4;
            use.abilityType = EntityDefName(u"AbilityRepair");
            // A flag is set to whichever value is not its default. If a default changes, turn the
            // value here too, or a lost flag would read back unnoticed.
            use.stopAllOrders = false;
            use.offset = {1.5f, -2.0f, 3.25f};
        }),
        Of<SetCapitalShipsAttackTargetCommand>([](auto& attack) {
            // A repeated id, then a second list of another length: ids merged as duplicates or a
            // count taken from the wrong list would show.
            attack.attackerIDs = IdList({5, 7, 5});
            attack.targetIDs = IdList({9});
            attack.stopAllOrders = false;
        }),
        Of<SetCapitalShipsMoveToTargetCommand>([](auto& move) {
            move.subSelectedID = 6;
            move.moverIDs = IdList({6, 2});
            move.targetID = 19;
            move.useTargetOffset = true;
            // Finite in every part, as an infinite offset is refused on reading.
            move.targetOffset = {-100.0f, 0.5f, 7.0f};
            move.stopAllOrders = false;
        }),
        Of<SetCapitalShipsStopCommand>([](auto& c) { c.moverIDs = IdList({3}); }),
        Of<SetShipsRetreatCommand>([](auto& c) { c.moverIDs = IdList({3, 4}); }),
        Of<SetAbilityAutoCastCommand>([](auto& c) {
            c.abilityEntityIDs = IdList({60, 61});
            c.isAutoCastEnabled = true;
        }),
        Of<ToggleCapitalShipItemCommand>([](auto& c) {
            c.shipID = 14;
            c.item = 0;
        }),
        Of<ToggleScuttleCapitalShipCommand>([](auto& c) { c.entityID = 15; }),
        Of<TradeResourceCommand>([](auto& trade) {
            trade.traderPlayerIndex = 2;
            trade.tradeePlayerIndex = 8;
            trade.resource = 2;
            trade.delta = 250.0f;
        }),
        Of<ChangeCapitalShipQueuedPurchasedLevelCommand>([](auto& c) {
            c.capitalShipID = 21;
            c.doIncrease = false;
        }),
        Of<ChangePlayerBountyCommand>([](auto& bounty) {
            bounty.playerChangingBounty = 1;
            bounty.bountyPlayerIndex = 6;
            bounty.delta = 125.5f;
        }),
        Of<ChangeSquadRequestCommand>([](auto& squads) {
            squads.squadOwnerIDs = IdList({70});
            squads.squadTypeIndex = 3;
            // Negative: a request can also be taken back, and the sign has to survive.
            squads.delta = -1;
        }),
        Of<ChangePlanetUpgradeQueuedLevelCommand>([](auto& upgrade) {
            upgrade.planetID = 40;
            upgrade.pathType = 5;
            upgrade.doIncrease = false;
        }),
        Of<ChangeMarketCommand>([](auto& market) {
            market.action = 3;
            market.playerIndex = 4;
            // Not 0, which the refusal test expects the market command to reject.
            market.resource = 1;
            market.value = 0.75f;
        }),
        Of<LaunchOrDockSquadCommand>([](auto& launch) {
            launch.entityIDs = IdList({80, 81});
            launch.squadTypeIndex = 2;
            launch.isLaunch = true;
            launch.stopAllOrders = false;
        }),
        Of<MoveToRallyPointCommand>([](auto& rally) {
            rally.shipBuilderID = 90;
            rally.rallySettingPlayerIndex = 5;
            rally.targetID = 91;
            rally.useTargetOffset = true;
            rally.targetOffset = {4.0f, 5.0f, 6.0f};
        }),
        Of<PingCommand>([](auto& c) {
            c.playerID = 7;
            c.entityID = 33;
        }),
        Of<PingAllyRequestCommand>([](auto& ping) {
            ping.requesteePlayerID = 2;
            ping.requesterPlayerID = 3;
            ping.requestType = 1;
            ping.targetEntityID = 44;
        }),
        Of<ChangeAutoAttackRangeCommand>([](auto& c) { c.entityIDs = IdList({1, 2}); }),
        Of<ChangeCohesionRangeCommand>([](auto& c) { c.entityIDs = IdList({3}); }),
        Of<ToggleAutoAttackCommand>([](auto& c) { c.entityIDs = IdList({4, 5, 6}); }),
        Of<ToggleAutoJoinFleetCommand>([](auto& c) { c.entityIDs = IdList({7}); }),
        Of<SetGroupHyperspaceStateCommand>([](auto& c) {
            c.entityIDs = IdList({8, 9});
            c.isEnabled = true;
        }),
        Of<SyncErrorDetectedCommand>([](auto& c) {
            auto& info = c.info;
            info.isDetected = true;
            info.playerIndexA = 0;
            info.playerIndexB = 2;
            info.tick = 1300;
        }),
        Of<CreateFleetCommand>([](auto& c) {
            c.leaderID = 10;
            c.shipIDs = IdList({10, 11, 12});
        }),
        Of<DisbandFleetCommand>([](auto& c) { c.shipIDs = IdList({13}); }),
        Of<ChangeStarBaseUpgradeQueueCommand>([](auto& c) {
            c.upgradeEntityID = 99;
            c.isIncrease = true;
        }),
    };
    return samples;
}

// Builds the command through the factory, so the test covers the class the id really yields. An id
// without a sample comes back with its defaults, and the test below reports it.
std::unique_ptr<Command> Filled(int32_t id)
{
    std::unique_ptr<Command> made = CreateCommand(id);
    for (const Sample& sample : Samples()) {
        if (sample.id == id)
            sample.fill(*made);
    }
    return made;
}

TEST(CommandRoundTrip, EveryIdReadsBackItsFieldsThroughEveryArchive)
{
    for (int32_t id = 0; id < kCommandIdCount; ++id) {
        SCOPED_TRACE(TestKit::Narrow(GetCommandName(id)));
        const std::unique_ptr<Command> written = Filled(id);
        // An assertion that stops the test, since the lines below dereference the command.
        ASSERT_TRUE(written);
        ASSERT_EQ(written->commandId, id);
        // Taken once, before any trip, as the reference for the bit stream and both kinds of file.
        const std::string fields = TestKit::FieldBytes(*written);
        // Compares with a second, untouched command of the same id. It catches a missing or empty
        // sample, but not a single field forgotten among others that are set.
        EXPECT_NE(fields, TestKit::FieldBytes(*CreateCommand(id))) << "the sample leaves every field at its default";

        const std::unique_ptr<Command> streamed = TestKit::ThroughBitStream(*written);
        ASSERT_TRUE(streamed);
        EXPECT_EQ(TestKit::FieldBytes(*streamed), fields);
        // False writes the text form and true the binary one; both start from the same command,
        // not from the streamed copy.
        for (const bool binary : {false, true}) {
            SCOPED_TRACE(binary ? "binary" : "text");
            const std::unique_ptr<Command> filed = TestKit::ThroughFile(*written, binary);
            ASSERT_TRUE(filed);
            EXPECT_EQ(TestKit::FieldBytes(*filed), fields);
        }
    }
}

// The migration target carries its address in the address's shared form:
// the port, then the IPv4 address.
TEST(CommandRoundTrip, TheMigrationTargetWritesItsPortThenItsIpAddress)
{
    GameServerMigration migration;
    migration.oldServerPlayerNetworkId = 1;
    migration.newServerPlayerNetworkId = 2;
    // 513 is 2 * 256 + 1, so its two low bytes differ and an address with its bytes reversed would
    // give another number.
    migration.address = 513;
    migration.port = 6112;
    // Records each write as a name and a value, in order. A round trip would still pass if writer
    // and reader agreed on a different order; these lines would not.
    TestKit::RecordingArchive archive;
    migration.Write(archive);
    // The port comes before the address here, although the test sets them the other way round.
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{"oldServerPlayerNetworkId 1", "newServerPlayerNetworkId 2",
                                                         "port 6112", "ipAddress 513"}));
}

} // namespace
} // namespace Tarv
