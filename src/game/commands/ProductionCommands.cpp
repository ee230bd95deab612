#include "game/commands/ProductionCommands.h"

#include "galaxy/Galaxy.h"

namespace Tarv {

void AddRemovePlanetModuleCommand::Execute(Galaxy*) {}

void AddRemovePlanetModuleCommand::ApplyLocalReservation(Galaxy*) {}
void AddRemovePlanetModuleCommand::UndoLocalReservation(Galaxy*) {}

void AddResearchUpgradeCommand::Execute(Galaxy*) {}

void AddResearchUpgradeCommand::ApplyLocalReservation(Galaxy*) {}
void AddResearchUpgradeCommand::UndoLocalReservation(Galaxy*) {}

void RemoveResearchUpgradeCommand::Execute(Galaxy*) {}

void RemoveResearchUpgradeCommand::ApplyLocalReservation(Galaxy*) {}
void RemoveResearchUpgradeCommand::UndoLocalReservation(Galaxy*) {}

void AddCapitalShipRequestCommand::Execute(Galaxy*) {}

void RemoveCapitalShipRequestCommand::Execute(Galaxy*) {}

void AddFrigateRequestCommand::Execute(Galaxy*) {}

void RemoveFrigateRequestCommand::Execute(Galaxy*) {}

void IncreaseCapitalAbilityLevelCommand::Execute(Galaxy*) {}

void ChangeCapitalShipQueuedPurchasedLevelCommand::Execute(Galaxy*) {}

void ChangeSquadRequestCommand::Execute(Galaxy*) {}

void ChangePlanetUpgradeQueuedLevelCommand::Execute(Galaxy*) {}

void ChangePlanetUpgradeQueuedLevelCommand::ApplyLocalReservation(Galaxy*) {}
void ChangePlanetUpgradeQueuedLevelCommand::UndoLocalReservation(Galaxy*) {}

void ChangeStarBaseUpgradeQueueCommand::Execute(Galaxy*) {}

void ChangeStarBaseUpgradeQueueCommand::ApplyLocalReservation(Galaxy*) {}
void ChangeStarBaseUpgradeQueueCommand::UndoLocalReservation(Galaxy*) {}


} // namespace Tarv
