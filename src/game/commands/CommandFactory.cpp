/*
 * Turns a numeric command id into an object of the matching class through a table of creator
 * functions indexed by the id. CreateCommand does only that step; ReadCommand builds on it,
 * filling the new object from an archive and handing it out only when its fields were read cleanly
 * and passed their range check. Neither stamps the sender, so senderPlayerIndex is still -1 in the
 * command the caller receives.
 */
#include "game/commands/CommandFactory.h"

#include "foundation/ErrorReport.h"
#include "game/commands/CommandIds.h"
#include "game/commands/DiplomacyCommands.h"
#include "game/commands/ProductionCommands.h"
#include "game/commands/SessionCommands.h"
#include "game/commands/UnitOrderCommands.h"
#include "game/commands/UnitSettingCommands.h"

namespace Tarv {

namespace {

// Gives every command class a creator of one and the same signature, so that plain function
// pointers to them fit in one table.
template <class T>
std::unique_ptr<Command> Make()
{
    return std::make_unique<T>();
}

using Creator = std::unique_ptr<Command> (*)();

// The position in the table is the command id, so the order must be that of the CommandId enum:
// TradeResourceCommand stands at index 32 because CommandId::TradeResource is 32. An entry too
// many does not compile, but one too few does and leaves a null pointer at the end, so a new id
// needs its entry here as well as a higher kCommandIdCount.
constexpr Creator kCreators[kCommandIdCount] = {
    Make<StartGameCommand>,
    Make<UpdateSimulationCommand>,
    Make<ChangePlayerSetupSlotCommand>,
    Make<ChangeClientPlayerSetupTypeCommand>,
    Make<SetGalaxyCreationInfoCommand>,
    Make<UpdateGameServerMigrationCommand>,
    Make<UpdatePlayerClientInfoCommand>,
    Make<TogglePausedMessageCommand>,
    Make<SimulationUpdatedCommand>,
    Make<RequestChangePlayerSetupSlotCommand>,
    Make<TogglePausedCommand>,
    Make<LobbyChatMessageCommand>,
    Make<InGamePlayerDisconnectedCommand>,
    Make<SaveGameCommand>,
    Make<InGameChatMessageCommand>,
    Make<RequestAllianceChangeCommand>,
    Make<AddRemovePlanetModuleCommand>,
    Make<RenameEntityCommand>,
    Make<AddResearchUpgradeCommand>,
    Make<RemoveResearchUpgradeCommand>,
    Make<AddCapitalShipRequestCommand>,
    Make<RemoveCapitalShipRequestCommand>,
    Make<AddFrigateRequestCommand>,
    Make<RemoveFrigateRequestCommand>,
    Make<IncreaseCapitalAbilityLevelCommand>,
    Make<SetCapitalShipUseAbilityCommand>,
    Make<SetCapitalShipsAttackTargetCommand>,
    Make<SetCapitalShipsMoveToTargetCommand>,
    Make<SetCapitalShipsStopCommand>,
    Make<SetAbilityAutoCastCommand>,
    Make<ToggleCapitalShipItemCommand>,
    Make<ToggleScuttleCapitalShipCommand>,
    Make<TradeResourceCommand>,
    Make<ChangeCapitalShipQueuedPurchasedLevelCommand>,
    Make<ChangePlayerBountyCommand>,
    Make<ChangeSquadRequestCommand>,
    Make<ChangePlanetUpgradeQueuedLevelCommand>,
    Make<ChangeMarketCommand>,
    Make<LaunchOrDockSquadCommand>,
    Make<MoveToRallyPointCommand>,
    Make<PingCommand>,
    Make<PingAllyRequestCommand>,
    Make<ChangeAutoAttackRangeCommand>,
    Make<ChangeCohesionRangeCommand>,
    Make<ToggleAutoAttackCommand>,
    Make<ToggleAutoJoinFleetCommand>,
    Make<SetGroupHyperspaceStateCommand>,
    Make<SyncErrorDetectedCommand>,
    Make<SetShipsRetreatCommand>,
    Make<CreateFleetCommand>,
    Make<DisbandFleetCommand>,
    Make<ChangeStarBaseUpgradeQueueCommand>,
};

} // namespace

std::unique_ptr<Command> CreateCommand(int32_t commandId)
{
    // The id can come straight from another peer, so it is checked before it indexes the table.
    if (!IsCommandIdValid(commandId))
        return nullptr;
    return kCreators[commandId]();
}

std::unique_ptr<Command> ReadCommand(int32_t commandId, Archive& archive)
{
    std::unique_ptr<Command> command = CreateCommand(commandId);
    if (!command) {
        ReportError(u"A command of the unknown id %d is dropped.\n", commandId);
        return nullptr;
    }
    // ReadCommandFields has already reported the reason; the half-filled command is destroyed on
    // return.
    if (!ReadCommandFields(*command, archive))
        return nullptr;
    return command;
}

} // namespace Tarv
