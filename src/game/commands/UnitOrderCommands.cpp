#include "game/commands/UnitOrderCommands.h"

#include "galaxy/Galaxy.h"

namespace Tarv {

void SetCapitalShipUseAbilityCommand::Execute(Galaxy*) {}

void SetCapitalShipsAttackTargetCommand::Execute(Galaxy*) {}

void SetCapitalShipsMoveToTargetCommand::Execute(Galaxy*) {}

void SetCapitalShipsStopCommand::Execute(Galaxy*) {}

void SetShipsRetreatCommand::Execute(Galaxy*) {}

void LaunchOrDockSquadCommand::Execute(Galaxy*) {}

void MoveToRallyPointCommand::Execute(Galaxy*) {}

void SetGroupHyperspaceStateCommand::Execute(Galaxy*) {}


} // namespace Tarv
