#include "game/commands/UnitSettingCommands.h"

#include "galaxy/Galaxy.h"

namespace Tarv {

void RenameEntityCommand::Execute(Galaxy*) {}

void SetAbilityAutoCastCommand::Execute(Galaxy*) {}

void ToggleCapitalShipItemCommand::Execute(Galaxy*) {}

void ToggleScuttleCapitalShipCommand::Execute(Galaxy*) {}

void ChangeAutoAttackRangeCommand::Execute(Galaxy*) {}

void ChangeCohesionRangeCommand::Execute(Galaxy*) {}

void ToggleAutoAttackCommand::Execute(Galaxy*) {}

void ToggleAutoJoinFleetCommand::Execute(Galaxy*) {}

void CreateFleetCommand::Execute(Galaxy*) {}

void DisbandFleetCommand::Execute(Galaxy*) {}


} // namespace Tarv
