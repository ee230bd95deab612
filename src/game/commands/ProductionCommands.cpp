#include "game/commands/ProductionCommands.h"

#include "entity/model/Entity.h"
#include "facets/IPlayerOwned.h"
#include "facets/planets/PlanetUpgrade.h"
#include "facets/planets/PlanetUpgradePath.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/production/IResearchSubject.h"
#include "facets/production/IStarBaseUpgrade.h"
#include "galaxy/Galaxy.h"
#include "game/commands/CommandTargets.h"
#include "game/commands/LocalReservation.h"
#include "player/PlayerFacet.h"

namespace Tarv {

namespace {

// --- Research ---

IResearchSubject* FindSubject(PlayerFacet* player, EntityDefName& type)
{
    Entity* subject = player ? player->research.FindResearchSubject(type) : nullptr;
    return subject ? subject->GetIResearchSubject() : nullptr;
}

// The subject of the sender's own research.
IResearchSubject* FindSenderSubject(Galaxy& galaxy, int32_t playerIndex, int32_t sender, EntityDefName& type)
{
    return FindSubject(FindSenderPlayer(galaxy, playerIndex, sender), type);
}

// The sender reserves on its own research, as the local player.
IResearchSubject* FindLocalSubject(Galaxy& galaxy, int32_t playerIndex, EntityDefName& type)
{
    return FindSubject(FindSenderPlayer(galaxy, playerIndex, galaxy.Players().localPlayerIndex), type);
}

// With pending values the level and the price count the pending levels,
// and the price is held against the resources without their pending
// changes (the caller's test).
bool CanQueueResearch(const IResearchSubject& subject, bool includePending)
{
    const CanQueueResearchStatus status = subject.GetCanQueueUpgradeStatus(false, false, includePending);
    if (!includePending)
        return status == CanQueueResearchStatus::Ok;
    return status == CanQueueResearchStatus::Ok || status == CanQueueResearchStatus::CannotAfford;
}

} // namespace

void AddResearchUpgradeCommand::Execute(Galaxy* galaxy)
{
    IResearchSubject* subject = galaxy ? FindSenderSubject(*galaxy, playerIndex, senderPlayerIndex, researchSubjectType)
                                       : nullptr;
    if (subject && CanQueueResearch(*subject, false))
        subject->QueueUpgrade();
}

void AddResearchUpgradeCommand::ApplyLocalReservation(Galaxy* galaxy)
{
    if (!galaxy)
        return;
    IResearchSubject* subject = FindLocalSubject(*galaxy, playerIndex, researchSubjectType);
    const PlayerFacet* local = FindLocalPlayer(*galaxy);
    const bool queues = subject && local && CanQueueResearch(*subject, true) &&
                        local->economy.CanAfford(subject->GetUpgradePrice(true), false, false);
    const Price price = queues ? subject->GetUpgradePrice(true) : Price();
    if (subject)
        subject->pendingQueueChanges.PushBack(queues ? 1 : 0);
    ReserveResources(*galaxy, price, -1.0f);
}

void AddResearchUpgradeCommand::UndoLocalReservation(Galaxy* galaxy)
{
    if (!galaxy)
        return;
    if (IResearchSubject* subject = FindLocalSubject(*galaxy, playerIndex, researchSubjectType))
        TakeBackOldest(subject->pendingQueueChanges);
    UndoResourceReservation(*galaxy);
}

void RemoveResearchUpgradeCommand::Execute(Galaxy* galaxy)
{
    IResearchSubject* subject = galaxy ? FindSenderSubject(*galaxy, playerIndex, senderPlayerIndex, researchSubjectType)
                                       : nullptr;
    if (subject && subject->GetQueuedLevels() > 0)
        subject->CancelQueuedUpgrade();
}

void RemoveResearchUpgradeCommand::ApplyLocalReservation(Galaxy* galaxy)
{
    if (!galaxy)
        return;
    IResearchSubject* subject = FindLocalSubject(*galaxy, playerIndex, researchSubjectType);
    const bool cancels = subject && subject->CountQueuedWithPending(true) > 0;
    const Price price = cancels ? subject->GetLastQueuedLevelPrice(true) : Price();
    if (subject)
        subject->pendingQueueChanges.PushBack(cancels ? -1 : 0);
    ReserveResources(*galaxy, price, 1.0f);
}

void RemoveResearchUpgradeCommand::UndoLocalReservation(Galaxy* galaxy)
{
    if (!galaxy)
        return;
    if (IResearchSubject* subject = FindLocalSubject(*galaxy, playerIndex, researchSubjectType))
        TakeBackOldest(subject->pendingQueueChanges);
    UndoResourceReservation(*galaxy);
}

// --- Planet upgrade paths -----------------------------------------------------------------

namespace {

PlanetUpgradePath* FindPath(Galaxy& galaxy, int32_t planetID, int32_t pathType, int32_t playerIndex)
{
    Entity* planet = FindSenderEntity(galaxy, planetID, playerIndex);
    IPlanet* facet = planet ? planet->GetIPlanet() : nullptr;
    PlanetUpgrade* upgrade = facet ? facet->GetPlanetUpgrade() : nullptr;
    if (!upgrade || pathType < 0 || pathType >= PlanetUpgrade::kPathCount)
        return nullptr;
    return &upgrade->GetPath(static_cast<PlanetUpgradePathType>(pathType));
}

} // namespace

void ChangePlanetUpgradeQueuedLevelCommand::Execute(Galaxy* galaxy)
{
    PlanetUpgradePath* path = galaxy ? FindPath(*galaxy, planetID, pathType, senderPlayerIndex) : nullptr;
    if (!path)
        return;
    if (doIncrease) {
        if (path->GetCanQueueStatus(false, false) == PlanetUpgradeCanQueueStatus::CanQueue)
            path->QueueNextStage();
    } else if (path->GetQueuedStageCount(false) > 0) {
        path->UnqueueLastStage(senderPlayerIndex);
    }
}

void ChangePlanetUpgradeQueuedLevelCommand::ApplyLocalReservation(Galaxy* galaxy)
{
    PlanetUpgradePath* path =
        galaxy ? FindPath(*galaxy, planetID, pathType, galaxy->Players().localPlayerIndex) : nullptr;
    if (!path)
        return;
    int32_t change = 0;
    Price price;
    if (doIncrease && path->GetCanQueueStatus(true, false) == PlanetUpgradeCanQueueStatus::CanQueue) {
        change = 1;
        price = path->GetNextStagePrice(true) * -1.0f;
    } else if (!doIncrease && path->GetQueuedStageCount(true) > 0) {
        change = -1;
        price = path->GetLastQueuedStagePrice(true);
    }
    path->pendingQueueChanges.PushBack(change);
    ReserveResources(*galaxy, price, 1.0f);
}

void ChangePlanetUpgradeQueuedLevelCommand::UndoLocalReservation(Galaxy* galaxy)
{
    PlanetUpgradePath* path =
        galaxy ? FindPath(*galaxy, planetID, pathType, galaxy->Players().localPlayerIndex) : nullptr;
    if (!path)
        return;
    TakeBackOldest(path->pendingQueueChanges);
    UndoResourceReservation(*galaxy);
}

// --- Star-base upgrades -------------------------------------------------------------------

namespace {

// An upgrade belongs to the owner of its star base.
IStarBaseUpgrade* FindUpgrade(Galaxy& galaxy, int32_t upgradeID, int32_t playerIndex)
{
    Entity* entity = FindCommandEntity(galaxy, upgradeID);
    IStarBaseUpgrade* upgrade = entity ? entity->GetIStarBaseUpgrade() : nullptr;
    Entity* starBase = upgrade ? upgrade->GetStarBase() : nullptr;
    if (!starBase || !FindSenderEntity(galaxy, starBase->id, playerIndex))
        return nullptr;
    return upgrade;
}

bool CanQueueStage(const IStarBaseUpgrade& upgrade, bool includePending)
{
    const int32_t last = upgrade.GetStageCount() - 1;
    if (!upgrade.HasEnoughUpgradePoints(false, includePending) || upgrade.GetCurrentStage() >= last ||
        upgrade.GetCurrentStage() + upgrade.GetQueuedStageCount(includePending) >= last)
        return false;
    return upgrade.CanAffordNextStage(includePending, false) &&
           upgrade.AreNextStagePrerequisitesMet(false, false, includePending);
}

} // namespace

void ChangeStarBaseUpgradeQueueCommand::Execute(Galaxy* galaxy)
{
    IStarBaseUpgrade* upgrade = galaxy ? FindUpgrade(*galaxy, upgradeEntityID, senderPlayerIndex) : nullptr;
    if (!upgrade)
        return;
    if (isIncrease) {
        if (CanQueueStage(*upgrade, false))
            upgrade->QueueNextStage();
    } else if (upgrade->GetQueuedStageCount(false) > 0) {
        upgrade->UnqueueLastStage(senderPlayerIndex);
    }
}

void ChangeStarBaseUpgradeQueueCommand::ApplyLocalReservation(Galaxy* galaxy)
{
    IStarBaseUpgrade* upgrade =
        galaxy ? FindUpgrade(*galaxy, upgradeEntityID, galaxy->Players().localPlayerIndex) : nullptr;
    if (!upgrade)
        return;
    int32_t change = 0;
    Price price;
    if (isIncrease && CanQueueStage(*upgrade, true)) {
        change = 1;
        price = upgrade->GetNextStagePrice(true) * -1.0f;
    } else if (!isIncrease && upgrade->GetQueuedStageCount(true) > 0) {
        change = -1;
        price = upgrade->GetLastQueuedStagePrice(true);
    }
    upgrade->pendingQueueChanges.PushBack(change);
    ReserveResources(*galaxy, price, 1.0f);
}

void ChangeStarBaseUpgradeQueueCommand::UndoLocalReservation(Galaxy* galaxy)
{
    IStarBaseUpgrade* upgrade =
        galaxy ? FindUpgrade(*galaxy, upgradeEntityID, galaxy->Players().localPlayerIndex) : nullptr;
    if (!upgrade)
        return;
    TakeBackOldest(upgrade->pendingQueueChanges);
    UndoResourceReservation(*galaxy);
}

// Left for the planet modules, ship requests, ability levels, purchased
// levels and squads, whose builders have no command operations yet; they
// change nothing.
void AddRemovePlanetModuleCommand::Execute(Galaxy*) {}
void AddCapitalShipRequestCommand::Execute(Galaxy*) {}
void RemoveCapitalShipRequestCommand::Execute(Galaxy*) {}
void AddFrigateRequestCommand::Execute(Galaxy*) {}
void RemoveFrigateRequestCommand::Execute(Galaxy*) {}
void IncreaseCapitalAbilityLevelCommand::Execute(Galaxy*) {}
void ChangeCapitalShipQueuedPurchasedLevelCommand::Execute(Galaxy*) {}
void ChangeSquadRequestCommand::Execute(Galaxy*) {}

} // namespace Tarv
