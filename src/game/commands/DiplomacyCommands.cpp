#include "game/commands/DiplomacyCommands.h"

#include "galaxy/Galaxy.h"

namespace Tarv {

void RequestAllianceChangeCommand::Execute(Galaxy*) {}

void TradeResourceCommand::Execute(Galaxy*) {}

void ChangePlayerBountyCommand::Execute(Galaxy*) {}

void ChangeMarketCommand::Execute(Galaxy*) {}

void PingCommand::Execute(Galaxy*) {}

void PingAllyRequestCommand::Execute(Galaxy*) {}


} // namespace Tarv
