#include "game/commands/CommandFactory.h"
#include "game/commands/CommandIds.h"
#include "game/commands/DiplomacyCommands.h"
#include "game/commands/ProductionCommands.h"
#include "game/commands/SessionCommands.h"
#include "game/commands/UnitOrderCommands.h"
#include "game/commands/UnitSettingCommands.h"
#include "support/TestSupport.h"

#include "game/commands/CommandTesting.h"

#include <gtest/gtest.h>

#include <memory>

namespace Tarv {
namespace {

CommandIdList IdList(std::initializer_list<int32_t> ids)
{
    CommandIdList list;
    for (const int32_t id : ids)
        list.PushBack(id);
    return list;
}

template <class T>
T& As(Command& command)
{
    return static_cast<T&>(command);
}

template <class T>
void FillSlotChange(T& change)
{
    change.playerIndex = 6;
    change.slot.name = u"Altair";
    change.slot.teamIndex = 3;
    change.slot.status = PlayerSlotStatus::AI;
}

template <class T>
void FillResearch(T& research)
{
    research.playerIndex = 3;
    research.researchSubjectType = EntityDefName(u"ResearchSubjectArmor");
}

template <class T>
void FillShipRequest(T& request)
{
    request.shipBuilderID = 30;
    request.requestingPlayerIndex = 2;
    request.shipType = EntityDefName(u"FrigateScout");
}

// Every field away from its default where the class has one to change, so
// a field lost on the way shows.
std::unique_ptr<Command> Sample(int32_t id)
{
    std::unique_ptr<Command> made = CreateCommand(id);
    Command& c = *made;
    switch (static_cast<CommandId>(id)) {
    case CommandId::StartGame: {
        auto& start = As<StartGameCommand>(c);
        start.randomStreamSeed = 77;
        start.galaxySetup.scenarioFileName = u"TwoStars";
        start.playerSetup.type = PlayerSetupType::DirectHostNewGame;
        start.playerSetup.slots[2].name = u"Vega";
        start.playerSetup.slots[2].status = PlayerSlotStatus::Human;
        break;
    }
    case CommandId::UpdateSimulation: {
        auto& update = As<UpdateSimulationCommand>(c);
        auto save = std::make_unique<SaveGameCommand>();
        save->fileName = u"Dusk";
        save->senderPlayerIndex = 4;
        update.simulationCommands.Append(std::move(save));
        break;
    }
    case CommandId::ChangePlayerSetupSlot:
        FillSlotChange(As<ChangePlayerSetupSlotCommand>(c));
        break;
    case CommandId::RequestChangePlayerSetupSlot:
        FillSlotChange(As<RequestChangePlayerSetupSlotCommand>(c));
        break;
    case CommandId::ChangeClientPlayerSetupType: {
        auto& type = As<ChangeClientPlayerSetupTypeCommand>(c);
        type.hostPlayerSetupType = PlayerSetupType::DirectHostSavedGame;
        type.hostExeInfo.exeStats.gameVersionString = u"1.2";
        type.hostExeInfo.savedGameFileName = u"Noon";
        type.gameOptions.researchSpeed = 2;
        type.gameOptions.arePiratesActive = false;
        break;
    }
    case CommandId::SetGalaxyCreationInfo: {
        auto& info = As<SetGalaxyCreationInfoCommand>(c);
        info.galaxySetup.scenarioFileName = u"Rim";
        info.scenarioFileChecksum = -123456;
        break;
    }
    case CommandId::UpdateGameServerMigration: {
        auto& migration = As<UpdateGameServerMigrationCommand>(c).migration;
        migration.oldServerPlayerNetworkId = 11;
        migration.newServerPlayerNetworkId = 0xFFFFFFF0u;
        migration.address = 0x7F000001u;
        migration.port = 6112;
        break;
    }
    case CommandId::UpdatePlayerClientInfo: {
        auto& info = As<UpdatePlayerClientInfoCommand>(c);
        info.playerIndex = 9;
        info.clientInfo.isLagging = true;
        info.clientInfo.latency = 0.25f;
        info.clientInfo.lastKnownTick = 1400;
        info.clientInfo.userActionCount = 31.5f;
        break;
    }
    case CommandId::TogglePausedMessage: {
        auto& pause = As<TogglePausedMessageCommand>(c);
        pause.isPaused = true;
        pause.playerIndex = 1;
        pause.remainingPauseCount = 2;
        break;
    }
    case CommandId::SimulationUpdated: {
        auto& report = As<SimulationUpdatedCommand>(c);
        report.playerIndex = 9;
        report.gameTimeTick = 4900;
        report.checkSum = -5;
        report.simulationUpdateTime = 0.012f;
        report.userActionCount = 140.0f;
        break;
    }
    case CommandId::TogglePaused:
        As<TogglePausedCommand>(c).playerIndex = 5;
        break;
    case CommandId::LobbyChatMessage:
        As<LobbyChatMessageCommand>(c).text = u"gl hf";
        As<LobbyChatMessageCommand>(c).playerIndex = 8;
        break;
    case CommandId::InGamePlayerDisconnected:
        As<InGamePlayerDisconnectedCommand>(c).playerIndex = 2;
        As<InGamePlayerDisconnectedCommand>(c).isForSurrender = true;
        break;
    case CommandId::SaveGame:
        As<SaveGameCommand>(c).fileName = u"Before the raid";
        break;
    case CommandId::InGameChatMessage: {
        auto& chat = As<InGameChatMessageCommand>(c);
        chat.message = u"to the rim";
        chat.fromPlayer = 3;
        chat.sendToPlayers[0] = true;
        chat.sendToPlayers[9] = true;
        chat.messageType = 1;
        break;
    }
    case CommandId::RequestAllianceChange: {
        auto& alliance = As<RequestAllianceChangeCommand>(c);
        alliance.action = 0;
        alliance.requesterPlayerIndex = 1;
        alliance.requesteePlayerIndex = 7;
        alliance.allianceType = 4;
        break;
    }
    case CommandId::AddRemovePlanetModule: {
        auto& module = As<AddRemovePlanetModuleCommand>(c);
        module.planetID = 40;
        module.pos = GalaxyPosition(1, -2, 3, Vector3{15.5f, 0.0f, -4.0f});
        module.moduleType = EntityDefName(u"PlanetModuleShipFactory");
        module.resourceAsteroidID = 41;
        module.count = 2;
        module.assignPositions = true;
        module.removeEntityIDs = IdList({50, 51});
        break;
    }
    case CommandId::RenameEntity:
        As<RenameEntityCommand>(c).entityID = 12;
        As<RenameEntityCommand>(c).newName = u"Lantern";
        break;
    case CommandId::AddResearchUpgrade:
        FillResearch(As<AddResearchUpgradeCommand>(c));
        break;
    case CommandId::RemoveResearchUpgrade:
        FillResearch(As<RemoveResearchUpgradeCommand>(c));
        break;
    case CommandId::AddCapitalShipRequest:
        FillShipRequest(As<AddCapitalShipRequestCommand>(c));
        break;
    case CommandId::RemoveCapitalShipRequest:
        FillShipRequest(As<RemoveCapitalShipRequestCommand>(c));
        break;
    case CommandId::AddFrigateRequest:
        FillShipRequest(As<AddFrigateRequestCommand>(c));
        break;
    case CommandId::RemoveFrigateRequest:
        FillShipRequest(As<RemoveFrigateRequestCommand>(c));
        break;
    case CommandId::IncreaseCapitalAbilityLevel:
        As<IncreaseCapitalAbilityLevelCommand>(c).capitalShipID = 8;
        As<IncreaseCapitalAbilityLevelCommand>(c).abilityIndex = 4;
        break;
    case CommandId::SetCapitalShipUseAbility: {
        auto& use = As<SetCapitalShipUseAbilityCommand>(c);
        use.targetterID = 3;
        use.targetID = 4;
        use.abilityType = EntityDefName(u"AbilityRepair");
        use.stopAllOrders = false;
        use.offset = {1.5f, -2.0f, 3.25f};
        break;
    }
    case CommandId::SetCapitalShipsAttackTarget: {
        auto& attack = As<SetCapitalShipsAttackTargetCommand>(c);
        attack.attackerIDs = IdList({5, 7, 5});
        attack.targetIDs = IdList({9});
        attack.stopAllOrders = false;
        break;
    }
    case CommandId::SetCapitalShipsMoveToTarget: {
        auto& move = As<SetCapitalShipsMoveToTargetCommand>(c);
        move.subSelectedID = 6;
        move.moverIDs = IdList({6, 2});
        move.targetID = 19;
        move.useTargetOffset = true;
        move.targetOffset = {-100.0f, 0.5f, 7.0f};
        move.stopAllOrders = false;
        break;
    }
    case CommandId::SetCapitalShipsStop:
        As<SetCapitalShipsStopCommand>(c).moverIDs = IdList({3});
        break;
    case CommandId::SetShipsRetreat:
        As<SetShipsRetreatCommand>(c).moverIDs = IdList({3, 4});
        break;
    case CommandId::SetAbilityAutoCast:
        As<SetAbilityAutoCastCommand>(c).abilityEntityIDs = IdList({60, 61});
        As<SetAbilityAutoCastCommand>(c).isAutoCastEnabled = true;
        break;
    case CommandId::ToggleCapitalShipItem:
        As<ToggleCapitalShipItemCommand>(c).shipID = 14;
        As<ToggleCapitalShipItemCommand>(c).item = 0;
        break;
    case CommandId::ToggleScuttleCapitalShip:
        As<ToggleScuttleCapitalShipCommand>(c).entityID = 15;
        break;
    case CommandId::TradeResource: {
        auto& trade = As<TradeResourceCommand>(c);
        trade.traderPlayerIndex = 2;
        trade.tradeePlayerIndex = 8;
        trade.resource = 2;
        trade.delta = 250.0f;
        break;
    }
    case CommandId::ChangeCapitalShipQueuedPurchasedLevel:
        As<ChangeCapitalShipQueuedPurchasedLevelCommand>(c).capitalShipID = 21;
        As<ChangeCapitalShipQueuedPurchasedLevelCommand>(c).doIncrease = false;
        break;
    case CommandId::ChangePlayerBounty: {
        auto& bounty = As<ChangePlayerBountyCommand>(c);
        bounty.playerChangingBounty = 1;
        bounty.bountyPlayerIndex = 6;
        bounty.delta = 125.5f;
        break;
    }
    case CommandId::ChangeSquadRequest: {
        auto& squads = As<ChangeSquadRequestCommand>(c);
        squads.squadOwnerIDs = IdList({70});
        squads.squadTypeIndex = 3;
        squads.delta = -1;
        break;
    }
    case CommandId::ChangePlanetUpgradeQueuedLevel: {
        auto& upgrade = As<ChangePlanetUpgradeQueuedLevelCommand>(c);
        upgrade.planetID = 40;
        upgrade.pathType = 5;
        upgrade.doIncrease = false;
        break;
    }
    case CommandId::ChangeMarket: {
        auto& market = As<ChangeMarketCommand>(c);
        market.action = 3;
        market.playerIndex = 4;
        market.resource = 1;
        market.value = 0.75f;
        break;
    }
    case CommandId::LaunchOrDockSquad: {
        auto& launch = As<LaunchOrDockSquadCommand>(c);
        launch.entityIDs = IdList({80, 81});
        launch.squadTypeIndex = 2;
        launch.isLaunch = true;
        launch.stopAllOrders = false;
        break;
    }
    case CommandId::MoveToRallyPoint: {
        auto& rally = As<MoveToRallyPointCommand>(c);
        rally.shipBuilderID = 90;
        rally.rallySettingPlayerIndex = 5;
        rally.targetID = 91;
        rally.useTargetOffset = true;
        rally.targetOffset = {4.0f, 5.0f, 6.0f};
        break;
    }
    case CommandId::Ping:
        As<PingCommand>(c).playerID = 7;
        As<PingCommand>(c).entityID = 33;
        break;
    case CommandId::PingAllyRequest: {
        auto& ping = As<PingAllyRequestCommand>(c);
        ping.requesteePlayerID = 2;
        ping.requesterPlayerID = 3;
        ping.requestType = 1;
        ping.targetEntityID = 44;
        break;
    }
    case CommandId::ChangeAutoAttackRange:
        As<ChangeAutoAttackRangeCommand>(c).entityIDs = IdList({1, 2});
        break;
    case CommandId::ChangeCohesionRange:
        As<ChangeCohesionRangeCommand>(c).entityIDs = IdList({3});
        break;
    case CommandId::ToggleAutoAttack:
        As<ToggleAutoAttackCommand>(c).entityIDs = IdList({4, 5, 6});
        break;
    case CommandId::ToggleAutoJoinFleet:
        As<ToggleAutoJoinFleetCommand>(c).entityIDs = IdList({7});
        break;
    case CommandId::SetGroupHyperspaceState:
        As<SetGroupHyperspaceStateCommand>(c).entityIDs = IdList({8, 9});
        As<SetGroupHyperspaceStateCommand>(c).isEnabled = true;
        break;
    case CommandId::SyncErrorDetected: {
        auto& info = As<SyncErrorDetectedCommand>(c).info;
        info.isDetected = true;
        info.playerIndexA = 0;
        info.playerIndexB = 2;
        info.tick = 1300;
        break;
    }
    case CommandId::CreateFleet:
        As<CreateFleetCommand>(c).leaderID = 10;
        As<CreateFleetCommand>(c).shipIDs = IdList({10, 11, 12});
        break;
    case CommandId::DisbandFleet:
        As<DisbandFleetCommand>(c).shipIDs = IdList({13});
        break;
    case CommandId::ChangeStarBaseUpgradeQueue:
        As<ChangeStarBaseUpgradeQueueCommand>(c).upgradeEntityID = 99;
        As<ChangeStarBaseUpgradeQueueCommand>(c).isIncrease = true;
        break;
    }
    return made;
}

TEST(CommandRoundTrip, EveryIdReadsBackItsFieldsThroughEveryArchive)
{
    for (int32_t id = 0; id < kCommandIdCount; ++id) {
        SCOPED_TRACE(TestKit::Narrow(GetCommandName(id)));
        const std::unique_ptr<Command> written = Sample(id);
        ASSERT_TRUE(written);
        ASSERT_EQ(written->commandId, id);
        const std::string fields = TestKit::FieldBytes(*written);
        EXPECT_NE(fields, TestKit::FieldBytes(*CreateCommand(id))) << "the sample leaves every field at its default";

        const std::unique_ptr<Command> streamed = TestKit::ThroughBitStream(*written);
        ASSERT_TRUE(streamed);
        EXPECT_EQ(TestKit::FieldBytes(*streamed), fields);
        for (const bool binary : {false, true}) {
            SCOPED_TRACE(binary ? "binary" : "text");
            const std::unique_ptr<Command> filed = TestKit::ThroughFile(*written, binary);
            ASSERT_TRUE(filed);
            EXPECT_EQ(TestKit::FieldBytes(*filed), fields);
        }
    }
}

} // namespace
} // namespace Tarv
