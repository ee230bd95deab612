/*
 * Queues and cancels research, upgrade stages, ships, capital-ship abilities and levels, and
 * squads, and builds or scraps planet modules. Execute looks up the target for the sender and
 * tests the rules without pending values, because pending entries are kept for the local player
 * and could make peers decide differently. A reservation looks up the same target for the local
 * player, tests with pending values and enters the expected change; its undo removes the oldest
 * entry from the same lists. A failed test still enters neutral values, so the undo needs no
 * record of how the test went.
 */
#include "game/commands/ProductionCommands.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefCallback.h"
#include "facets/IScuttle.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/planets/IPlanetModuleDefinition.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/production/IShipBuilder.h"
#include "facets/squads/ISquadOwner.h"
#include "facets/units/ICapitalShip.h"
#include "facets/units/ICapitalShipDefinition.h"
#include "facets/units/IFrigateDefinition.h"
#include "facets/IPlayerOwned.h"
#include "facets/planets/PlanetUpgrade.h"
#include "facets/planets/PlanetUpgradePath.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/production/IResearchSubject.h"
#include "facets/production/IStarBaseUpgrade.h"
#include "galaxy/Galaxy.h"
#include "game/commands/CommandTargets.h"
#include "game/commands/LocalReservation.h"
#include "player/ModulePlacement.h"
#include "player/PlayerFacet.h"

#include <vector>

namespace Tarv {

namespace {

// --- Research ---

IResearchSubject* FindSubject(PlayerFacet* player, EntityDefName& type)
{
    // Accepts a null player, so the finders below can pass on a failed sender lookup as it is. The
    // result is also null when the type names no research subject of that player.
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
    // CannotAfford is let through only with pending values. A caller that passes true must
    // therefore test the price itself, as the reservation below does with CanAfford.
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
    // Read before the push below: the price counts pending levels, so afterwards it would be that
    // of the level after this one. Without a subject the default price is still reserved, because
    // the undo takes the resources back whether or not it finds a subject.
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
    // Counts pending changes, so one queued level is not given back twice: the first cancellation
    // enters -1, and a second one sent before it executes finds 0 left and enters 0.
    const bool cancels = subject && subject->CountQueuedWithPending(true) > 0;
    // Must also come before the push, since a pending -1 would make another level the last queued
    // one.
    const Price price = cancels ? subject->GetLastQueuedLevelPrice(true) : Price();
    if (subject)
        subject->pendingQueueChanges.PushBack(cancels ? -1 : 0);
    // The sign is positive because a cancelled level gives its price back.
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
    // Both tests leave pending stages out. An increase that may not be queued, or a decrease with
    // an empty queue, changes nothing.
    if (increase) {
        if (canQueue(false))
            queue.QueueNextStage();
    } else if (queue.GetQueuedStageCount(false) > 0) {
        queue.UnqueueLastStage(playerIndex);
    }
}

// Tests and prices first and pushes last, since both count pending stages. The price already
// carries its sign, so ReserveResources gets 1: a next stage of 500 credits enters a change of 1
// with -500 credits, and a cancelled one enters -1 with +500. When neither branch applies, a
// change of 0 and the default price are entered.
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

// Does not need the direction: an increase, a decrease and a refused change each left one entry on
// every list.
template <class Queue>
void UndoStageChange(Galaxy& galaxy, Queue& queue)
{
    TakeBackOldest(queue.pendingQueueChanges);
    UndoResourceReservation(galaxy);
}

// Gives null unless the player may command the planet and the planet has upgrades. pathType comes
// from the command, so both ends of its range are tested before it is cast and selects a path.
PlanetUpgradePath* FindPath(Galaxy& galaxy, int32_t planetID, int32_t pathType, int32_t playerIndex)
{
    Entity* planet = FindSenderEntity(galaxy, planetID, playerIndex);
    IPlanet* facet = planet ? planet->GetIPlanet() : nullptr;
    PlanetUpgrade* upgrade = facet ? facet->GetPlanetUpgrade() : nullptr;
    if (!upgrade || pathType < 0 || pathType >= PlanetUpgrade::kPathCount)
        return nullptr;
    return &upgrade->GetPath(static_cast<PlanetUpgradePathType>(pathType));
}

// The returned function keeps a reference to path and must not outlive it; the callers use it up
// within a single call. Its argument says whether pending stages count, which lets one test serve
// both execution and reservation.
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
        // Stages count from 0, so a star-base upgrade with 4 stages has 3 as its last. At stage 1
        // with one stage queued, 1 + 1 is below 3 and another may follow; with two queued, 1 + 2
        // reaches 3 and the test refuses.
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

// --- Ship requests --------------------------------------------------------------------------

namespace {

// The definition part of a ship type of the kind for the player: null for
// a name that is no ship of the kind (a planet named as a frigate, say),
// which no request may order.
struct ShipKind {
    // True for a capital ship, false for a frigate. As a struct it does not convert from a bare
    // bool, so it cannot be mixed up unnoticed with the isAddition and includePending arguments
    // beside it.
    bool capital;
};

// isOfKind tells a ship that uses 0 slots apart from a name that is no ship of the kind, as both
// return 0. It is set on every path, so the caller may read it whatever happens.
float ShipSlotCount(EntityDefName& type, int32_t player, ShipKind kind, bool& isOfKind)
{
    EntityDefCallback* definitions = GetEntityDefCallback();
    Entity* prototype = definitions && type.IsSet() ? definitions->GetPrototypeEntity(type, player) : nullptr;
    isOfKind = false;
    if (!prototype)
        return 0.0f;
    if (kind.capital) {
        if (const ICapitalShipDefinition* ship = prototype->definition->GetICapitalShipDefinition()) {
            isOfKind = true;
            return ship->slotCount;
        }
    } else if (const IFrigateDefinition* frigate = prototype->definition->GetIFrigateDefinition()) {
        isOfKind = true;
        return frigate->slotCount;
    }
    return 0.0f;
}

bool IsShipOfKind(EntityDefName& type, int32_t player, ShipKind kind)
{
    bool isOfKind = false;
    ShipSlotCount(type, player, kind, isOfKind);
    return isOfKind;
}

IShipBuilder* FindBuilder(Galaxy& galaxy, int32_t builderID)
{
    Entity* entity = FindCommandEntity(galaxy, builderID);
    return entity ? entity->GetIShipBuilder() : nullptr;
}

// The builder of a request the sender makes for itself; null otherwise.
IShipBuilder* FindSenderBuilder(Galaxy& galaxy, int32_t builderID, int32_t requester, int32_t sender)
{
    return FindSenderPlayer(galaxy, requester, sender) ? FindBuilder(galaxy, builderID) : nullptr;
}

CanRequestShipStatus RequestStatus(IShipBuilder& builder, EntityDefName& type, int32_t player, ShipKind kind,
                                   bool includePending)
{
    // ResearchNeeded merely stands for a refusal here: the callers compare with CanRequest and
    // treat every other status alike. The builder is not asked about a name of the wrong kind.
    if (!IsShipOfKind(type, player, kind))
        return CanRequestShipStatus::ResearchNeeded;
    return kind.capital ? builder.GetCanRequestCapitalShipStatus(type, player, false, false, false, includePending)
                        : builder.GetCanRequestFrigateStatus(type, player, false, false, false, includePending);
}

// The kind is told by position: the type goes into one name argument and an unset name into the
// other. GetShipPrice takes the frigate first and the capital ship second.
Price ShipPrice(IShipBuilder& builder, EntityDefName& type, int32_t player, ShipKind kind, bool alreadyQueued)
{
    EntityDefName none;
    return kind.capital ? builder.GetShipPrice(player, none, type, alreadyQueued, true)
                        : builder.GetShipPrice(player, type, none, alreadyQueued, true);
}

// Mind the order: CountRequestsOfType takes the capital ship first and the frigate second, the
// reverse of GetShipPrice above. Swapped names would still compile and count the wrong kind.
int32_t CountRequests(const IShipBuilder& builder, const EntityDefName& type, int32_t player, ShipKind kind,
                      bool includePending)
{
    const EntityDefName none;
    return kind.capital ? builder.CountRequestsOfType(type, none, player, includePending)
                        : builder.CountRequestsOfType(none, type, player, includePending);
}

// The local player's pending supply (and, for capital ships, count) of the
// request's kind.
struct ShipSlotLists {
    DynamicVector<float>* supply = nullptr;
    DynamicVector<int32_t>* count = nullptr;
};

// supply is set for both kinds, so callers use it untested, while count is null for frigates and
// has to be tested. Both point into the player's economy and own nothing.
ShipSlotLists LocalSlotLists(PlayerFacet& player, ShipKind kind)
{
    PlayerEconomyShipSlots& slots = player.economy.shipSlots;
    if (kind.capital)
        return {&slots.supplySlotsUsedByCapitalShips.changes, &slots.usedCapitalShipSlots.changes};
    return {&slots.supplySlotsUsedByFrigates.changes, nullptr};
}

// What a request command does, with or without pending values: an
// addition when the builder lets the player order the ship, a removal
// when one is queued.
struct ShipRequestChange {
    // slots is filled in even when passes is false, so passes must be tested before slots is used.
    // price is already the default one in that case.
    bool passes = false;
    Price price;
    float slots = 0.0f;
};

// Serves the reservation and counts pending values throughout. The kind is tested here for a
// removal alone, because RequestStatus tests it for an addition. The last argument of ShipPrice
// separates the two: a removal asks for the price of a ship already queued.
ShipRequestChange TestShipRequest(IShipBuilder& builder, EntityDefName& type, int32_t player, ShipKind kind,
                                  bool isAddition)
{
    ShipRequestChange change;
    bool isOfKind = false;
    change.slots = ShipSlotCount(type, player, kind, isOfKind);
    if (isAddition) {
        change.passes = RequestStatus(builder, type, player, kind, true) == CanRequestShipStatus::CanRequest;
        change.price = change.passes ? ShipPrice(builder, type, player, kind, false) : Price();
    } else {
        // A free first capital ship gives nothing back.
        change.passes = isOfKind && CountRequests(builder, type, player, kind, true) > 0;
        change.price = change.passes ? ShipPrice(builder, type, player, kind, true) : Price();
    }
    return change;
}

// The request change is always entered, so that the undo finds it; the
// resources, the supply and the count move only when the test passes.
void ReserveShipRequest(Galaxy& galaxy, int32_t builderID, EntityDefName& type, int32_t requester, ShipKind kind,
                        bool isAddition)
{
    PlayerFacet* player = FindSenderPlayer(galaxy, requester, galaxy.Players().localPlayerIndex);
    if (!player)
        return;
    IShipBuilder* builder = FindBuilder(galaxy, builderID);
    // Stays neutral when no builder is found. The lists below get their entries all the same,
    // because the undo takes them back without a builder too.
    ShipRequestChange change;
    if (builder) {
        builder->AddFakeRequest(type, requester, isAddition, kind.capital);
        change = TestShipRequest(*builder, type, requester, kind, isAddition);
    }
    // Resources move against the sign and slots with it. Adding a capital ship of 3000 credits and
    // 50 supply enters -3000, +50 and a count of 1; removing it enters +3000, -50 and -1.
    const float sign = isAddition ? 1.0f : -1.0f;
    ReserveResources(galaxy, change.price, -sign);
    const ShipSlotLists lists = LocalSlotLists(*player, kind);
    lists.supply->PushBack(change.passes ? change.slots * sign : 0.0f);
    if (lists.count)
        lists.count->PushBack(change.passes ? static_cast<int32_t>(sign) : 0);
}

// Has to be called with the reservation's own arguments. Just the fake request depends on the
// builder; the resource, supply and count lists are popped even if the builder has gone in the
// meantime, or their entries would stay behind.
void UndoShipRequest(Galaxy& galaxy, int32_t builderID, EntityDefName& type, int32_t requester, ShipKind kind,
                     bool isAddition)
{
    PlayerFacet* player = FindSenderPlayer(galaxy, requester, galaxy.Players().localPlayerIndex);
    if (!player)
        return;
    if (IShipBuilder* builder = FindBuilder(galaxy, builderID))
        builder->RemoveFakeRequest(type, requester, isAddition, kind.capital);
    UndoResourceReservation(galaxy);
    const ShipSlotLists lists = LocalSlotLists(*player, kind);
    TakeBackOldest(*lists.supply);
    if (lists.count)
        TakeBackOldest(*lists.count);
}

} // namespace

// Repeats the tests the reservation made, now without pending values, as the queue may have
// changed since the command was sent. The requester must be the sender, and a removal needs at
// least one queued request of the type.
void ExecuteShipRequest(Galaxy* galaxy, int32_t builderID, EntityDefName& type, int32_t requester, int32_t sender,
                        bool isCapital, bool isAddition)
{
    IShipBuilder* builder = galaxy ? FindSenderBuilder(*galaxy, builderID, requester, sender) : nullptr;
    if (!builder)
        return;
    const ShipKind kind{isCapital};
    if (isAddition) {
        if (RequestStatus(*builder, type, requester, kind, false) != CanRequestShipStatus::CanRequest)
            return;
        if (isCapital)
            builder->AddCapitalShipRequest(type, requester);
        else
            builder->AddFrigateRequest(type, requester);
    } else {
        if (CountRequests(*builder, type, requester, kind, false) <= 0)
            return;
        if (isCapital)
            builder->RemoveCapitalShipRequest(type, requester);
        else
            builder->RemoveFrigateRequest(type, requester);
    }
}

void ApplyShipRequestReservation(Galaxy* galaxy, int32_t builderID, EntityDefName& type, int32_t requester,
                                 bool isCapital, bool isAddition)
{
    if (galaxy)
        ReserveShipRequest(*galaxy, builderID, type, requester, ShipKind{isCapital}, isAddition);
}

void UndoShipRequestReservation(Galaxy* galaxy, int32_t builderID, EntityDefName& type, int32_t requester,
                                bool isCapital, bool isAddition)
{
    if (galaxy)
        UndoShipRequest(*galaxy, builderID, type, requester, ShipKind{isCapital}, isAddition);
}

// --- Capital ships' ability points and bought levels -----------------------------------------

namespace {

ICapitalShip* FindCapitalShip(Galaxy& galaxy, int32_t shipID, int32_t player)
{
    Entity* ship = FindSenderEntity(galaxy, shipID, player);
    return ship ? ship->GetICapitalShip() : nullptr;
}

// Looks the ship up without an owner test, so it is to be called after FindCapitalShip has
// accepted the same ship for the player. A slot out of range, or one without an ability, gives
// null.
IAbility* AbilityInSlot(Galaxy& galaxy, int32_t shipID, int32_t slot)
{
    Entity* ship = FindCommandEntity(galaxy, shipID);
    const IAbilityContainer* abilities = ship ? ship->GetIAbilityContainer() : nullptr;
    Entity* ability = abilities && slot >= 0 && slot < IAbilityContainer::kSlotCount ? abilities->GetAbility(slot)
                                                                                     : nullptr;
    return ability ? ability->GetIAbility() : nullptr;
}

// The range test comes first, so the ship is not asked about an index that names no slot. Execute
// relies on this when it passes the command's index to UpgradeAbility.
bool CanUpgradeAbility(const ICapitalShip& ship, int32_t slot, bool includePending)
{
    return slot >= 0 && slot < IAbilityContainer::kSlotCount &&
           ship.GetCanUpgradeAbilityStatus(slot, false, includePending) == CanUpgradeAbilityStatus::Ok;
}

} // namespace

void IncreaseCapitalAbilityLevelCommand::Execute(Galaxy* galaxy)
{
    ICapitalShip* ship = galaxy ? FindCapitalShip(*galaxy, capitalShipID, senderPlayerIndex) : nullptr;
    if (ship && CanUpgradeAbility(*ship, abilityIndex, false))
        ship->UpgradeAbility(abilityIndex);
}

void IncreaseCapitalAbilityLevelCommand::ApplyLocalReservation(Galaxy* galaxy)
{
    ICapitalShip* ship = galaxy ? FindCapitalShip(*galaxy, capitalShipID, galaxy->Players().localPlayerIndex)
                                : nullptr;
    if (!ship)
        return;
    // Tested once, before either push, so that the two entries agree. With a single point left, a
    // second test after the first push could find the point spent and enter a level change of 0
    // beside it.
    const bool upgrades = CanUpgradeAbility(*ship, abilityIndex, true);
    ship->unspentAbilityPoints.changes.PushBack(upgrades ? -1 : 0);
    // When the slot holds no ability there is no level list to write to. The undo makes the same
    // lookup and then takes back the point entry alone.
    if (IAbility* ability = AbilityInSlot(*galaxy, capitalShipID, abilityIndex))
        ability->pendingLevelChanges.PushBack(upgrades ? 1 : 0);
}

void IncreaseCapitalAbilityLevelCommand::UndoLocalReservation(Galaxy* galaxy)
{
    ICapitalShip* ship = galaxy ? FindCapitalShip(*galaxy, capitalShipID, galaxy->Players().localPlayerIndex)
                                : nullptr;
    if (!ship)
        return;
    TakeBackOldest(ship->unspentAbilityPoints.changes);
    if (IAbility* ability = AbilityInSlot(*galaxy, capitalShipID, abilityIndex))
        TakeBackOldest(ability->pendingLevelChanges);
}

void ChangeCapitalShipQueuedPurchasedLevelCommand::Execute(Galaxy* galaxy)
{
    ICapitalShip* ship = galaxy ? FindCapitalShip(*galaxy, capitalShipID, senderPlayerIndex) : nullptr;
    if (!ship)
        return;
    // An increase asks the ship whether a level can be bought, and a decrease needs a queued one
    // to drop; pending values are left out of both.
    if (doIncrease ? ship->GetCanPurchaseLevelStatus(false, false) : ship->GetQueuedPurchasedLevels(false) > 0)
        ship->ChangeQueuedPurchasedLevel(doIncrease);
}

void ChangeCapitalShipQueuedPurchasedLevelCommand::ApplyLocalReservation(Galaxy* galaxy)
{
    ICapitalShip* ship = galaxy ? FindCapitalShip(*galaxy, capitalShipID, galaxy->Players().localPlayerIndex)
                                : nullptr;
    if (!ship)
        return;
    const int32_t queued = ship->GetQueuedPurchasedLevels(true);
    int32_t change = 0;
    float credits = 0.0f;
    if (doIncrease && ship->GetCanPurchaseLevelStatus(false, true)) {
        change = 1;
        // The level to price is the current one plus those queued, pending included: at level 3
        // with 1 queued, GetLevelPurchasePrice gets 4. queued was read before the push below,
        // which would have raised it.
        credits = -ship->GetLevelPurchasePrice(ship->GetExperienceLevel() + queued);
    } else if (!doIncrease && queued >= 1) {
        change = -1;
        credits = ship->GetCancelRefundPrice(true);
    }
    ship->queuedPurchasedLevels.changes.PushBack(change);
    // Bought levels move credits alone, so the credit list is written directly. ReserveResources
    // would also enter metal and crystal, which the undo of this command does not take back.
    if (PlayerFacet* local = FindLocalPlayer(*galaxy))
        local->economy.credits.changes.PushBack(credits);
}

void ChangeCapitalShipQueuedPurchasedLevelCommand::UndoLocalReservation(Galaxy* galaxy)
{
    ICapitalShip* ship = galaxy ? FindCapitalShip(*galaxy, capitalShipID, galaxy->Players().localPlayerIndex)
                                : nullptr;
    if (!ship)
        return;
    TakeBackOldest(ship->queuedPurchasedLevels.changes);
    if (PlayerFacet* local = FindLocalPlayer(*galaxy))
        TakeBackOldest(local->economy.credits.changes);
}

// --- Squads ---------------------------------------------------------------------------------

namespace {

// Entities without a squad facet drop out. The order of the result matters, as the first owner
// that accepts a change gets it. The pointers are borrowed from the entities and are used within
// one call.
std::vector<ISquadOwner*> SquadOwners(Galaxy& galaxy, const CommandIdList& ids, int32_t player)
{
    std::vector<ISquadOwner*> owners;
    for (Entity* entity : FindSenderEntities(galaxy, ids, player))
        if (ISquadOwner* owner = entity->GetISquadOwner())
            owners.push_back(owner);
    return owners;
}

// +1 or -1 when the owner takes the change, 0 otherwise.
int32_t SquadChange(const ISquadOwner& owner, int32_t type, int32_t delta, bool includePending)
{
    // Only the sign of delta counts: a delta of 5 still asks for one squad, and a delta of 0 asks
    // for nothing.
    if (delta > 0)
        return owner.GetCanRequestSquadStatus(type, true, includePending) == CanRequestSquadStatus::CanAdd ? 1 : 0;
    if (delta < 0)
        return owner.RequestedSquads(type).Get(includePending) > 0 ? -1 : 0;
    return 0;
}

} // namespace

void ChangeSquadRequestCommand::Execute(Galaxy* galaxy)
{
    if (!galaxy || squadTypeIndex < 0)
        return;
    for (ISquadOwner* owner : SquadOwners(*galaxy, squadOwnerIDs, senderPlayerIndex)) {
        const int32_t change = SquadChange(*owner, squadTypeIndex, delta, false);
        if (change > 0)
            owner->AddSquadRequest(squadTypeIndex);
        else if (change < 0)
            owner->RemoveSquadRequest(squadTypeIndex);
        // One command moves at most one squad: the first owner that takes the change ends the
        // loop, and owners that refuse are passed over.
        if (change != 0)
            return;
    }
}

void ChangeSquadRequestCommand::ApplyLocalReservation(Galaxy* galaxy)
{
    if (!galaxy || squadTypeIndex < 0)
        return;
    bool taken = false;
    for (ISquadOwner* owner : SquadOwners(*galaxy, squadOwnerIDs, galaxy->Players().localPlayerIndex)) {
        // Mirrors the execution, where one owner takes the change, but gives every owner an entry.
        // With three owners of which the first is full, an addition enters 0, 1 and 0.
        const int32_t change = taken ? 0 : SquadChange(*owner, squadTypeIndex, delta, true);
        owner->RequestedSquads(squadTypeIndex).changes.PushBack(change);
        taken = taken || change != 0;
    }
}

void ChangeSquadRequestCommand::UndoLocalReservation(Galaxy* galaxy)
{
    if (!galaxy || squadTypeIndex < 0)
        return;
    // Pops one entry from each owner, those that got 0 included. Stopping at the first change, as
    // Execute does, would leave the zeros of the others in their lists.
    for (ISquadOwner* owner : SquadOwners(*galaxy, squadOwnerIDs, galaxy->Players().localPlayerIndex))
        TakeBackOldest(owner->RequestedSquads(squadTypeIndex).changes);
}

// --- Planet modules -------------------------------------------------------------------------

namespace {

// Null for an unset name, a name without a prototype and a type that is no planet module. Execute
// then skips the building part.
const IPlanetModuleDefinition* ModuleDefinitionFor(EntityDefName& type, int32_t player)
{
    EntityDefCallback* definitions = GetEntityDefCallback();
    Entity* prototype = definitions && type.IsSet() ? definitions->GetPrototypeEntity(type, player) : nullptr;
    return prototype ? prototype->definition->GetIPlanetModuleDefinition() : nullptr;
}

} // namespace

// Only a module definition is built, at the sender's own planet; the
// modules named for scrapping are the sender's, whether or not the planet
// still is.
void AddRemovePlanetModuleCommand::Execute(Galaxy* galaxy)
{
    if (!galaxy)
        return;
    Entity* planet = FindSenderEntity(*galaxy, planetID, senderPlayerIndex);
    IPlanet* facet = planet ? planet->GetIPlanet() : nullptr;
    PlanetModules* modules = facet ? facet->GetModules() : nullptr;
    const IPlanetModuleDefinition* module = modules ? ModuleDefinitionFor(moduleType, senderPlayerIndex) : nullptr;
    if (module) {
        Entity* asteroid = FindCommandEntity(*galaxy, resourceAsteroidID);
        // Each round finds and checks a place anew, with the modules of earlier rounds already
        // created, so fewer than count may be built. A count of 0 or less builds none.
        for (int32_t built = 0; built < count; ++built) {
            GalaxyPosition position = pos;
            // A module with a resource extraction type keeps the position the command gave, even
            // when positions are to be assigned. For the others the place found replaces it only
            // if AdjustModulePosition succeeds; otherwise pos stands and goes to the placement
            // check.
            if (assignPositions && module->resourceExtractionType == ResourceType::Invalid) {
                GalaxyPosition assigned = ModulePlacement::FindModulePositionForDefinition(*planet, moduleType);
                if (ModulePlacement::AdjustModulePosition(*planet, moduleType, assigned))
                    position = assigned;
            }
            if (modules->CheckModulePlacement(moduleType, asteroid, position, false, false, false) ==
                CanBuildModuleStatus::CanBuild)
                modules->CreateModule(position, asteroid, moduleType, false, false, true, false);
        }
    }
    // Lies outside the module test, so a command that only scraps needs no valid moduleType.
    // Entities without a scuttle facet are passed over.
    for (Entity* removed : FindSenderEntities(*galaxy, removeEntityIDs, senderPlayerIndex))
        if (IScuttle* scuttle = removed->GetIScuttle())
            scuttle->ToggleScuttle();
}

} // namespace Tarv
