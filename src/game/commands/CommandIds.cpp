/*
 * Answers two questions about a command id: its name for display and reports, and its routing
 * class. Both rest on the numeric order of the CommandId enum, the names by table position and the
 * classes by comparing against the last id of each group, so moving or inserting an id affects
 * both.
 */
#include "game/commands/CommandIds.h"

namespace Tarv {

namespace {

// Indexed by command id, in the order of the enum: u"Ping" is entry 40, as CommandId::Ping is 40.
constexpr const char16_t* kCommandNames[kCommandIdCount] = {
    u"STARTGAME",
    u"UPDATESIMULATION",
    u"ChangePlayerSetupSlot",
    u"ChangeClientPlayerSetupType",
    u"SetGalaxyCreationInfo",
    u"UpdateGameServerMigration",
    u"UpdatePlayerClientInfo",
    u"TogglePausedMessage",
    u"SIMULATIONUPDATED",
    u"RequestChangePlayerSetupSlot",
    u"TogglePaused",
    u"LOBBYCHATMESSAGE",
    u"InGamePlayerDisconnected",
    u"SAVEGAME",
    u"INGAMECHATMESSAGE",
    u"REQUESTALLIANCECHANGE",
    u"ADDREMOVEPLANETMODULE",
    u"RENAMEENTITY",
    u"ADDRESEARCHUPGRADE",
    u"REMOVERESEARCHUPGRADE",
    u"ADDCAPITALSHIPREQUEST",
    u"REMOVECAPITALSHIPREQUEST",
    u"ADDFRIGATEREQUEST",
    u"REMOVEFRIGATEREQUEST",
    u"INCREASECAPITALABILITYLEVEL",
    u"SETCAPITALSHIPUSEABILITY",
    u"SETCAPITALSHIPSATTACKTARGET",
    u"SETCAPITALSHIPSMOVETOTARGET",
    u"SETCAPITALSHIPSSTOP",
    u"SetAbilityAutoCast",
    u"TOGGLECAPITALSHIPITEM",
    u"TOGGLESCUTTLECAPITALSHIP",
    u"TRADERESOURCE",
    u"ChangeCapitalShipQueuedPurchasedLevel",
    u"ChangePlayerBounty",
    u"ChangeSquadRequest",
    u"ChangePlanetUpgradeQueuedLevel",
    u"ChangeMarket",
    u"LaunchOrDockSquad",
    u"MoveToRallyPoint",
    u"Ping",
    u"PingAllyRequest",
    u"ChangeAutoAttackRange",
    u"ChangeCohesionRange",
    u"ToggleAutoAttack",
    u"ToggleAutoJoinFleet",
    u"SetGroupHyperspaceState",
    u"SyncErrorDetected",
    u"SetShipsRetreat",
    u"CreateFleet",
    u"DisbandFleet",
    u"ChangeStarBaseUpgradeQueue",
};

} // namespace

const char16_t* GetCommandName(int32_t commandId)
{
    return IsCommandIdValid(commandId) ? kCommandNames[commandId] : nullptr;
}

// The tests run upwards, each relying on the ones before it having returned. Id 9 is above
// TogglePausedMessage (7) but not above TogglePaused (10), so it gets 1; id 13 passes every bound
// and gets 3. A new id added at the end of the enum therefore becomes a simulation command without
// a change here.
int32_t GetRoutingClass(int32_t commandId)
{
    if (!IsCommandIdValid(commandId))
        return -1;
    if (commandId <= static_cast<int32_t>(CommandId::TogglePausedMessage))
        return 0;
    if (commandId <= static_cast<int32_t>(CommandId::TogglePaused))
        return 1;
    if (commandId == static_cast<int32_t>(CommandId::LobbyChatMessage))
        return 2;
    return 3;
}

} // namespace Tarv
