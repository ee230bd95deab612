#pragma once
// The 52 command ids, their names (the debug menu's traffic page shows
// them) and their routing classes, which say how a command travels:
//   0 session broadcast: from the server to every client, each executing it
//     on arrival; on any other peer it executes at once there only;
//   1 to the server, which executes it on arrival;
//   2 lobby relay: to the server, which sends it on to every client as 0;
//   3 simulation command: collected by the server and handed to every peer
//     inside the next UPDATESIMULATION, so all execute it on the same tick.

#include <cstdint>

namespace Tarv {

enum class CommandId : int32_t {
    StartGame = 0,
    UpdateSimulation,
    ChangePlayerSetupSlot,
    ChangeClientPlayerSetupType,
    SetGalaxyCreationInfo,
    UpdateGameServerMigration,
    UpdatePlayerClientInfo,
    TogglePausedMessage,
    SimulationUpdated,
    RequestChangePlayerSetupSlot,
    TogglePaused,
    LobbyChatMessage,
    InGamePlayerDisconnected,
    SaveGame,
    InGameChatMessage,
    RequestAllianceChange,
    AddRemovePlanetModule,
    RenameEntity,
    AddResearchUpgrade,
    RemoveResearchUpgrade,
    AddCapitalShipRequest,
    RemoveCapitalShipRequest,
    AddFrigateRequest,
    RemoveFrigateRequest,
    IncreaseCapitalAbilityLevel,
    SetCapitalShipUseAbility,
    SetCapitalShipsAttackTarget,
    SetCapitalShipsMoveToTarget,
    SetCapitalShipsStop,
    SetAbilityAutoCast,
    ToggleCapitalShipItem,
    ToggleScuttleCapitalShip,
    TradeResource,
    ChangeCapitalShipQueuedPurchasedLevel,
    ChangePlayerBounty,
    ChangeSquadRequest,
    ChangePlanetUpgradeQueuedLevel,
    ChangeMarket,
    LaunchOrDockSquad,
    MoveToRallyPoint,
    Ping,
    PingAllyRequest,
    ChangeAutoAttackRange,
    ChangeCohesionRange,
    ToggleAutoAttack,
    ToggleAutoJoinFleet,
    SetGroupHyperspaceState,
    SyncErrorDetected,
    SetShipsRetreat,
    CreateFleet,
    DisbandFleet,
    ChangeStarBaseUpgradeQueue,
};

constexpr int32_t kCommandIdCount = 52;

constexpr bool IsCommandIdValid(int32_t commandId)
{
    return commandId >= 0 && commandId < kCommandIdCount;
}

// Null for an id outside 0..51.
const char16_t* GetCommandName(int32_t commandId);
// 0 for ids 0 to 7, 1 for 8 to 10, 2 for 11, 3 for 12 to 51, -1 otherwise.
int32_t GetRoutingClass(int32_t commandId);

} // namespace Tarv
