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

// --- Planet upgrade paths and star-base upgrades -------------------------------------------

namespace {

// A planet's upgrade path and a star-base upgrade queue stages alike: the
// next stage is bought when the test allows it, the last queued one given
// back, and a reservation shows the one change with its price.
template <class Queue, class CanQueue>
void ExecuteStageChange(Queue& queue, bool increase, CanQueue canQueue, int32_t playerIndex)
{
    if (increase) {
        if (canQueue(false))
            queue.QueueNextStage();
    } else if (queue.GetQueuedStageCount(false) > 0) {
        queue.UnqueueLastStage(playerIndex);
    }
}

template <class Queue, class CanQueue>
void ReserveStageChange(Galaxy& galaxy, Queue& queue, bool increase, CanQueue canQueue)
{
    int32_t change = 0;
    Price price;
    if (increase && canQueue(true)) {
        change = 1;
        price = queue.GetNextStagePrice(true) * -1.0f;
    } else if (!increase && queue.GetQueuedStageCount(true) > 0) {
        change = -1;
        price = queue.GetLastQueuedStagePrice(true);
    }
    queue.pendingQueueChanges.PushBack(change);
    ReserveResources(galaxy, price, 1.0f);
}

template <class Queue>
void UndoStageChange(Galaxy& galaxy, Queue& queue)
{
    TakeBackOldest(queue.pendingQueueChanges);
    UndoResourceReservation(galaxy);
}

PlanetUpgradePath* FindPath(Galaxy& galaxy, int32_t planetID, int32_t pathType, int32_t playerIndex)
{
    Entity* planet = FindSenderEntity(galaxy, planetID, playerIndex);
    IPlanet* facet = planet ? planet->GetIPlanet() : nullptr;
    PlanetUpgrade* upgrade = facet ? facet->GetPlanetUpgrade() : nullptr;
    if (!upgrade || pathType < 0 || pathType >= PlanetUpgrade::kPathCount)
        return nullptr;
    return &upgrade->GetPath(static_cast<PlanetUpgradePathType>(pathType));
}

auto CanQueuePathStage(const PlanetUpgradePath& path)
{
    return [&path](bool includePending) {
        return path.GetCanQueueStatus(includePending, false) == PlanetUpgradeCanQueueStatus::CanQueue;
    };
}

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

auto CanQueueUpgradeStage(const IStarBaseUpgrade& upgrade)
{
    return [&upgrade](bool includePending) {
        const int32_t last = upgrade.GetStageCount() - 1;
        if (!upgrade.HasEnoughUpgradePoints(false, includePending) || upgrade.GetCurrentStage() >= last ||
            upgrade.GetCurrentStage() + upgrade.GetQueuedStageCount(includePending) >= last)
            return false;
        return upgrade.CanAffordNextStage(includePending, false) &&
               upgrade.AreNextStagePrerequisitesMet(false, false, includePending);
    };
}

} // namespace

void ChangePlanetUpgradeQueuedLevelCommand::Execute(Galaxy* galaxy)
{
    if (PlanetUpgradePath* path = galaxy ? FindPath(*galaxy, planetID, pathType, senderPlayerIndex) : nullptr)
        ExecuteStageChange(*path, doIncrease, CanQueuePathStage(*path), senderPlayerIndex);
}

void ChangePlanetUpgradeQueuedLevelCommand::ApplyLocalReservation(Galaxy* galaxy)
{
    if (PlanetUpgradePath* path =
            galaxy ? FindPath(*galaxy, planetID, pathType, galaxy->Players().localPlayerIndex) : nullptr)
        ReserveStageChange(*galaxy, *path, doIncrease, CanQueuePathStage(*path));
}

void ChangePlanetUpgradeQueuedLevelCommand::UndoLocalReservation(Galaxy* galaxy)
{
    if (PlanetUpgradePath* path =
            galaxy ? FindPath(*galaxy, planetID, pathType, galaxy->Players().localPlayerIndex) : nullptr)
        UndoStageChange(*galaxy, *path);
}

void ChangeStarBaseUpgradeQueueCommand::Execute(Galaxy* galaxy)
{
    if (IStarBaseUpgrade* upgrade = galaxy ? FindUpgrade(*galaxy, upgradeEntityID, senderPlayerIndex) : nullptr)
        ExecuteStageChange(*upgrade, isIncrease, CanQueueUpgradeStage(*upgrade), senderPlayerIndex);
}

void ChangeStarBaseUpgradeQueueCommand::ApplyLocalReservation(Galaxy* galaxy)
{
    if (IStarBaseUpgrade* upgrade =
            galaxy ? FindUpgrade(*galaxy, upgradeEntityID, galaxy->Players().localPlayerIndex) : nullptr)
        ReserveStageChange(*galaxy, *upgrade, isIncrease, CanQueueUpgradeStage(*upgrade));
}

void ChangeStarBaseUpgradeQueueCommand::UndoLocalReservation(Galaxy* galaxy)
{
    if (IStarBaseUpgrade* upgrade =
            galaxy ? FindUpgrade(*galaxy, upgradeEntityID, galaxy->Players().localPlayerIndex) : nullptr)
        UndoStageChange(*galaxy, *upgrade);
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
