#include "game/commands/UnitSettingCommands.h"

#include "entity/model/Entity.h"
#include "facets/IScuttle.h"
#include "facets/orders/IFleet.h"
#include "facets/presentation/IName.h"
#include "facets/units/ICapitalShip.h"
#include "galaxy/Galaxy.h"
#include "game/commands/CommandTargets.h"

namespace Tarv {

void RenameEntityCommand::Execute(Galaxy* galaxy)
{
    Entity* entity = galaxy ? FindSenderEntity(*galaxy, entityID, senderPlayerIndex) : nullptr;
    IName* name = entity ? entity->GetIName() : nullptr;
    if (!name)
        return;
    name->SetName(newName.View());
    name->OnNameChanged();
}

void ToggleCapitalShipItemCommand::Execute(Galaxy* galaxy)
{
    Entity* ship = galaxy ? FindSenderEntity(*galaxy, shipID, senderPlayerIndex) : nullptr;
    ICapitalShip* capitalShip = ship ? ship->GetICapitalShip() : nullptr;
    if (capitalShip && item == kAutoSpendAbilityPoints)
        capitalShip->isAutoSpendEnabled = !capitalShip->isAutoSpendEnabled;
}

void ToggleScuttleCapitalShipCommand::Execute(Galaxy* galaxy)
{
    Entity* entity = galaxy ? FindSenderEntity(*galaxy, entityID, senderPlayerIndex) : nullptr;
    if (IScuttle* scuttle = entity ? entity->GetIScuttle() : nullptr)
        scuttle->ToggleScuttle();
}

void ToggleAutoJoinFleetCommand::Execute(Galaxy* galaxy)
{
    if (!galaxy)
        return;
    EntityList units;
    for (Entity* entity : FindSenderEntities(*galaxy, entityIDs, senderPlayerIndex))
        if (entity->GetIFleetMember())
            units.PushBack(entity);
    if (units.IsEmpty())
        return;
    const bool enabled = !units.Front()->GetIFleetMember()->isAutoJoinFleetEnabled;
    for (Entity* unit : units)
        unit->GetIFleetMember()->isAutoJoinFleetEnabled = enabled;
}

void DisbandFleetCommand::Execute(Galaxy* galaxy)
{
    if (!galaxy)
        return;
    for (Entity* ship : FindSenderEntities(*galaxy, shipIDs, senderPlayerIndex)) {
        const IFleetMember* member = ship->GetIFleetMember();
        if (IFleet* fleet = member ? member->GetFleetFacet() : nullptr)
            fleet->RemoveMember(ship, true);
    }
}

// Left for the pending lists of the facets' settings and for fleets formed
// by command, which the facets do not offer yet; they change nothing.
void SetAbilityAutoCastCommand::Execute(Galaxy*) {}
void ChangeAutoAttackRangeCommand::Execute(Galaxy*) {}
void ChangeCohesionRangeCommand::Execute(Galaxy*) {}
void ToggleAutoAttackCommand::Execute(Galaxy*) {}
void CreateFleetCommand::Execute(Galaxy*) {}

} // namespace Tarv
