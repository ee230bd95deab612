/*
 * Builds ships at one orbit body for the normal players. An order is tested, paid and added to one
 * request list shared by all players; each Update pairs a player's requests, in list order, with
 * the finished factories he can use here. A request that reaches full progress leaves the list and
 * becomes a ship, placed by its factory and sent to the rally point. Factories are handed the
 * address of a request, so they are told to forget it before it is erased. After the list changes,
 * UpdateSlotsUsed must recount the player's slots.
 */
#include "facets/production/IShipBuilder.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefCallback.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/TutorialEvents.h"
#include "facets/DebugBuildSwitches.h"
#include "facets/EntityReferences.h"
#include "facets/IPlayer.h"
#include "facets/ModifierRule.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerCombat.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/constants/GameOptions.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameMessage.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/orders/IFleet.h"
#include "facets/orders/IFormation.h"
#include "facets/orders/IOrder.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/presentation/IName.h"
#include "facets/production/IShipBuilderFactory.h"
#include "facets/production/IStarBase.h"
#include "facets/production/ShipBuilderPlayer.h"
#include "facets/production/ShipSpawnPresentation.h"
#include "facets/units/ICapitalShip.h"
#include "facets/units/ICapitalShipDefinition.h"
#include "facets/units/IFrigate.h"
#include "facets/units/IFrigateDefinition.h"
#include "facets/units/IModuleConstructor.h"
#include "files/OpenedFile.h"
#include "foundation/CheckSum.h"
#include "foundation/Core.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(IShipBuilder::ShipRequest)
TARV_ARCHIVED_RECORD_MADE_HERE(IShipBuilder::RallyPointInfo)

namespace {

constexpr float kFullTurn = 6.2831855f;

// What a rally point may be aimed at: a place, or nothing.
bool IsRallyTarget(const Entity* target)
{
    return !target || target->GetISpatial();
}

// What the builder reads of a ship type: its definition part.
struct ShipFigures {
    Price basePrice;
    float slotCount = 0.0f;
    float buildTime = 0.0f;
    const ResearchPrerequisites* prerequisites = nullptr;
};

// No prototype, or one with neither ship part, gives zero figures and null prerequisites, so
// callers test that pointer before using it. The pointer leads into the prototype's definition and
// owns nothing.
ShipFigures FiguresOf(const Entity* prototype)
{
    ShipFigures figures;
    if (!prototype)
        return figures;
    if (const ICapitalShipDefinition* ship = prototype->definition->GetICapitalShipDefinition()) {
        figures = {ship->basePrice, ship->slotCount, ship->buildTime, &ship->prerequisites};
    } else if (const IFrigateDefinition* frigate = prototype->definition->GetIFrigateDefinition()) {
        figures = {frigate->basePrice, frigate->slotCount, frigate->buildTime, &frigate->prerequisites};
    }
    return figures;
}

// Dereferences without a test. Pass only entities from the Collect methods, which leave out any
// child without a factory facet.
IShipBuilderFactory& FactoryOf(Entity* entity)
{
    return *entity->GetIShipBuilderFactory();
}

void ForgetAll(const IShipBuilder::FactoryList& factories)
{
    for (Entity* factory : factories)
        FactoryOf(factory).ForgetRequest();
}

void PostLocal(GameEventType type, std::u16string_view stringId)
{
    PostGameEvent(GameEvent::Construct(type, FormatGameMessage(stringId).View()));
}

std::u16string_view NameOf(const Entity& entity)
{
    const IName* name = entity.GetIName();
    return name ? name->GetName() : std::u16string_view();
}

} // namespace

// --- Records -----------------------------------------------------------------------

template <class Fields>
void IShipBuilder::ShipRequest::ArchiveFields(Fields& fields)
{
    // The archived names differ from the members: progress is stored as ConstructionPercentage,
    // yet it runs from 0 to 1 and not to 100.
    fields(u"capitalShipType", capitalShipType);
    fields(u"frigateType", frigateType);
    fields(u"requestingPlayerIndex", playerIndex);
    fields(u"ConstructionPercentage", progress);
}

template <class Fields>
void IShipBuilder::RallyPointInfo::ArchiveFields(Fields& fields)
{
    fields(u"useRallyOffset", useRallyOffset);
    ArchiveNestedEntityReference(fields, u"rallyTarget", target);
    fields.SummedAs(u"rallyOffset", offset, SumEachFloat{});
}

// --- The facet -----------------------------------------------------------------------

IShipBuilder::IShipBuilder(Entity& owner) : owner_(owner) {}

IShipBuilder::~IShipBuilder() = default;

// Null when the owner is in no galaxy or the index is negative. PlayerFacetOf and ShipPlayerOf
// pass the null on, and their callers then leave out the payment, research or slot step that needs
// the player.
Entity* IShipBuilder::PlayerEntity(int32_t player) const
{
    return owner_.galaxy && player >= 0 ? owner_.galaxy->GetPlayerEntity(player) : nullptr;
}

IPlayer* IShipBuilder::PlayerFacetOf(int32_t player) const
{
    Entity* entity = PlayerEntity(player);
    return entity ? entity->GetIPlayer() : nullptr;
}

ShipBuilderPlayer* IShipBuilder::ShipPlayerOf(int32_t player) const
{
    IPlayer* facet = PlayerFacetOf(player);
    return facet ? facet->GetShipBuilderPlayer() : nullptr;
}

Entity* IShipBuilder::Prototype(EntityDefName& type, int32_t player) const
{
    EntityDefCallback* definitions = GetEntityDefCallback();
    return definitions && type.IsSet() ? definitions->GetPrototypeEntity(type, player) : nullptr;
}

// Index -1 means no player. Without the first test, player -1 would count as the owner of a body
// whose own index is -1, such as a planet given up by scuttling.
bool IShipBuilder::OwnsOrbitBody(int32_t player) const
{
    return player != -1 && GetEntityPlayerIndex(&owner_) == player;
}

float IShipBuilder::SlotsUsedByCapitalShips(int32_t player) const
{
    return IsNormalPlayerIndex(player) ? slotsUsedByCapitalShips_[player] : 0.0f;
}

float IShipBuilder::SlotsUsedByFrigates(int32_t player) const
{
    return IsNormalPlayerIndex(player) ? slotsUsedByFrigates_[player] : 0.0f;
}

// An index outside the normal players gets a shared empty rally point, so the returned reference
// can be read without a test.
const IShipBuilder::RallyPointInfo& IShipBuilder::GetRallyPoint(int32_t player) const
{
    static const RallyPointInfo kNone;
    return IsNormalPlayerIndex(player) ? rallyPoints_[player] : kNone;
}

// --- Factories ---------------------------------------------------------------------

void IShipBuilder::CollectModuleFactories(FactoryList& factories, bool frigates, bool includeUnfinished)
{
    const PlanetModuleRoleType role =
        frigates ? PlanetModuleRoleType::FRIGATEFACTORY : PlanetModuleRoleType::CAPITALSHIPFACTORY;
    // The owner of the modules is not asked here. CollectFactories calls this only after
    // OwnsOrbitBody has agreed, while ValidateRequestsAfterOwnerChange relies on the missing test
    // to reach the modules of the old owner too.
    const IParent* children = owner_.GetIParent();
    if (!children)
        return;
    for (Entity* child : children->Children()) {
        const IPlanetModule* module = child ? child->GetIPlanetModule() : nullptr;
        if (module && child->GetIShipBuilderFactory() && module->GetPlanetModuleType() == role &&
            (includeUnfinished || module->IsOperational()))
            factories.PushBack(child);
    }
}

// Adds to the list without clearing it, so pass an empty one unless the lists are to be joined.
// Star bases come before modules, and StepPlayer hands out requests in this order, so the first
// frigate request goes to a star base when there is one.
void IShipBuilder::CollectFactories(bool includeUnfinished, FactoryList& factories, int32_t player, bool frigates)
{
    const Entity* body = GetEntityOrbitBody(&owner_);
    const IParent* children = body ? body->GetIParent() : nullptr;
    if (frigates && children && children->HasStarBaseChild()) {
        for (Entity* child : children->Children()) {
            const IStarBase* base = child ? child->GetIStarBase() : nullptr;
            // A star base is matched by its own player, not by the owner of the orbit body. A
            // player can therefore have a frigate factory at a body that belongs to somebody else.
            if (!base || !child->GetIShipBuilderFactory() || GetEntityPlayerIndex(child) != player)
                continue;
            // A star base builds frigates only once its upgrades give it a FrigateBuildRate above
            // zero; includeUnfinished is handed on to that total.
            if (base->GetUpgradePropertyTotal(includeUnfinished, StarBaseUpgradePropertyType::FrigateBuildRate) > 0.0f)
                factories.PushBack(child);
        }
    }
    if (OwnsOrbitBody(player))
        CollectModuleFactories(factories, frigates, includeUnfinished);
}

CanRequestShipStatus IShipBuilder::GetFactoryStatus(bool frigates, int32_t player, bool alreadyPaid,
                                                    bool postMessages)
{
    FactoryList factories;
    // A new order accepts factories still under construction, since the request can wait for them.
    // A request already paid for asks whether it can be built now, so only finished factories
    // count.
    CollectFactories(!alreadyPaid, factories, player, frigates);
    if (factories.IsEmpty()) {
        if (postMessages) {
            if (frigates)
                PostLocal(GameEventType::BuyNoFrigateFactory, u"IDS_GAMEMESSAGE_NOFRIGATEFACTORY");
            else
                PostLocal(GameEventType::BuyNoCapitalShipFactory, u"IDS_GAMEMESSAGE_NOCAPITALSHIPFACTORY");
        }
        return frigates ? CanRequestShipStatus::NoFrigateFactories : CanRequestShipStatus::NoCapitalShipFactories;
    }
    if (OwnsOrbitBody(player))
        return CanRequestShipStatus::CanRequest;
    // Someone who does not own the body needs at least one factory that does not ask for
    // ownership. NoPlayerOwner therefore means that factories were found, but each of them
    // requires it.
    for (Entity* factory : factories) {
        if (!FactoryOf(factory).RequiresOrbitBodyOwnership())
            return CanRequestShipStatus::CanRequest;
    }
    return CanRequestShipStatus::NoPlayerOwner;
}

// --- Whether a ship may be ordered ------------------------------------------------

CanRequestShipStatus IShipBuilder::GetCanRequestCapitalShipStatus(EntityDefName& type, int32_t player,
                                                                  bool alreadyPaid, bool postMessages,
                                                                  bool ignoreSlots, bool includePending)
{
    return GetCanRequestShipStatus(type, true, player, alreadyPaid, postMessages, ignoreSlots, includePending);
}

CanRequestShipStatus IShipBuilder::GetCanRequestFrigateStatus(EntityDefName& type, int32_t player, bool alreadyPaid,
                                                              bool postMessages, bool ignoreSlots,
                                                              bool includePending)
{
    return GetCanRequestShipStatus(type, false, player, alreadyPaid, postMessages, ignoreSlots, includePending);
}

CanRequestShipStatus IShipBuilder::GetCanRequestNamedShipStatus(EntityDefName& frigate, EntityDefName& capitalShip,
                                                                int32_t player)
{
    // The capital ship wins when both names are set. With neither set there is nothing to refuse,
    // and the answer is CanRequest.
    if (capitalShip.IsSet())
        return GetCanRequestCapitalShipStatus(capitalShip, player, false, false, false, false);
    if (frigate.IsSet())
        return GetCanRequestFrigateStatus(frigate, player, false, false, false, false);
    return CanRequestShipStatus::CanRequest;
}

std::u16string_view IShipBuilder::GetCanRequestShipStatusStringID(CanRequestShipStatus status)
{
    // Indexed by the number of the status, so the entries must follow the order of
    // CanRequestShipStatus. A number past the end, or a negative one turned into a huge size_t,
    // gives an empty view.
    static constexpr std::u16string_view kIds[] = {
        u"IDS_CANREQUESTSHIPSTATUS_CANREQUEST",
        u"IDS_CANREQUESTSHIPSTATUS_NOFRIGATEFACTORIES",
        u"IDS_CANREQUESTSHIPSTATUS_NOCAPITALSHIPFACTORIES",
        u"IDS_CANREQUESTSHIPSTATUS_RESEARCHNEEDED",
        u"IDS_CANREQUESTSHIPSTATUS_NOTENOUGHCREDITS",
        u"IDS_CANREQUESTSHIPSTATUS_NOTENOUGHMETAL",
        u"IDS_CANREQUESTSHIPSTATUS_NOTENOUGHCRYSTAL",
        u"IDS_CANREQUESTSHIPSTATUS_NOTENOUGHSHIPSLOTS",
        u"IDS_CANREQUESTSHIPSTATUS_NOTENOUGHCAPITALSHIPSLOTS",
        u"IDS_CANREQUESTSHIPSTATUS_NOPLAYEROWNER",
    };
    const auto index = static_cast<size_t>(status);
    return index < std::size(kIds) ? kIds[index] : std::u16string_view();
}

// The tests run in a fixed order and the first failure is returned: factories, research, ship
// supply, capital ship slots, price. The same order decides which message is posted. With
// alreadyPaid the price is not tested and the other tests take their form for a request about to
// begin. A player without the facets for a test passes it.
CanRequestShipStatus IShipBuilder::GetCanRequestShipStatus(EntityDefName& type, bool capital, int32_t player,
                                                           bool alreadyPaid, bool postMessages, bool ignoreSlots,
                                                           bool includePending)
{
    using enum CanRequestShipStatus;
    const CanRequestShipStatus factories = GetFactoryStatus(!capital, player, alreadyPaid, postMessages);
    if (factories != CanRequest)
        return factories;
    const ShipFigures figures = FiguresOf(Prototype(type, player));
    IPlayer* facet = PlayerFacetOf(player);
    if (facet && figures.prerequisites &&
        !facet->ArePrerequisitesMet(*figures.prerequisites, !alreadyPaid, postMessages))
        return ResearchNeeded;
    ShipBuilderPlayer* slots = ShipPlayerOf(player);
    if (slots && !GetDebugBuildSwitches().noSlotRestrictions) {
        // Ignoring the slots lowers the demand to 0 but keeps the comparison: an available supply
        // of 0 passes and one of -5 still refuses. A player over his supply limit thus begins no
        // further ship.
        const float slotCount = ignoreSlots ? 0.0f : figures.slotCount;
        if (slots->GetAvailableSupply(alreadyPaid, includePending) < slotCount) {
            if (postMessages)
                PostLocal(GameEventType::BuyNoAvailableShipSlots, u"IDS_GAMEMESSAGE_NOAVAILABLESHIPSLOTS");
            return NotEnoughShipSlots;
        }
        // A new capital ship needs one free slot. A paid one passes with 0 free slots and is
        // refused only from -1 down.
        if (capital && slots->GetAvailableCapitalShipSlots(alreadyPaid, includePending) < (alreadyPaid ? 0 : 1)) {
            if (postMessages)
                PostLocal(GameEventType::BuyNoAvailableCapitalShipSlots,
                          u"IDS_GAMEMESSAGE_NOAVAILABLECAPITALSHIPSLOTS");
            return NotEnoughCapitalShipSlots;
        }
    }
    if (alreadyPaid || !facet)
        return CanRequest;
    EntityDefName none;
    // The price is asked with alreadyQueued false because this ship is not in the list yet; the
    // free first capital ship depends on that count.
    const Price price = capital ? GetShipPrice(player, none, type, false, includePending)
                                : GetShipPrice(player, type, none, false, includePending);
    if (facet->CanAfford(price, includePending, postMessages) || !slots)
        return CanRequest;
    static constexpr CanRequestShipStatus kShort[kResourceCount] = {NotEnoughCredits, NotEnoughMetal,
                                                                    NotEnoughCrystal};
    // CanAfford answers only yes or no, so this loop looks for the first resource that falls
    // short. With 500 credits and 50 metal against a price of 400 credits and 100 metal, credits
    // pass and the result is NotEnoughMetal.
    for (int32_t resource = 0; resource < kResourceCount; ++resource) {
        if (slots->GetResourceAmount(resource, includePending) < price.GetResource(resource))
            return kShort[resource];
    }
    return CanRequest;
}

// --- Price and time ----------------------------------------------------------------

Price IShipBuilder::GetShipPrice(int32_t player, EntityDefName& frigate, EntityDefName& capitalShip,
                                 bool alreadyQueued, bool includePending)
{
    if (!frigate.IsSet() && !capitalShip.IsSet())
        return Price();
    const ShipFigures figures = FiguresOf(Prototype(capitalShip.IsSet() ? capitalShip : frigate, player));
    if (capitalShip.IsSet()) {
        // The first capital ship is free while it is the only one queued.
        const ShipBuilderPlayer* slots = ShipPlayerOf(player);
        const int32_t queued = CountPlayerShipRequests(true, player, 0, includePending);
        // Before ordering, the count must be 0; for a ship already in the list it must be 1, the
        // ship itself. With two capital ships queued, cancelling one finds a count of 2 and uses
        // the full price, and cancelling the other then finds 1 and gives nothing back. Once the
        // player has had a capital ship, none is free.
        if (slots && !slots->HasHadCapitalShip() && queued == (alreadyQueued ? 1 : 0))
            return Price();
    }
    return GetPriceForOwner(&owner_, figures.basePrice);
}

float IShipBuilder::GetShipBuildTime(EntityDefName& frigate, EntityDefName& capitalShip, int32_t player)
{
    const ShipFigures figures = FiguresOf(Prototype(capitalShip.IsSet() ? capitalShip : frigate, player));
    // Without a galaxy the speed of a default GameOptions stands in.
    const int32_t speed = owner_.galaxy ? owner_.galaxy->GetGameOptions().buildSpeed : GameOptions().buildSpeed;
    const float speedScalar = GetGameplayConstants().buildSpeed[GameSpeedIndex(speed)].shipBuildRateGameSpeedScalar;
    float buffs = 0.0f;
    if (const IBuffContainer* container = owner_.GetIBuffContainer()) {
        const auto& modifier = container->GetFloatModifier(BuffEntityModifierType::ShipBuildTime);
        buffs = modifier.positive + modifier.negative;
    }
    const IPlayer* facet = PlayerFacetOf(player);
    const float research =
        facet ? facet->GetResearchFloatModifier(ResearchFloatModifier::ShipBuildRateAdjustment) : 0.0f;
    // Rates divide the time and the ship build time buffs multiply it. A ship of 60 seconds with
    // multipliers of 2 for game speed, 1.1 for buffs, 1.25 for research and 1 for this builder
    // takes 60 / 2 * 1.1 / 1.25 = 26.4 seconds. The multiplier of the single factory is not
    // included; StepPlayer applies it.
    return figures.buildTime / ModifierToMultiplier(speedScalar) * ModifierToMultiplier(buffs) /
           ModifierToMultiplier(research) * GetBuildTimeMultiplier();
}

// --- Counting ------------------------------------------------------------------------

int32_t IShipBuilder::CountRequestsOfType(const EntityDefName& capitalShip, const EntityDefName& frigate,
                                          int32_t player, bool includePending) const
{
    // A name that is not set is left out of the comparison. Otherwise a search for a frigate, with
    // its capital ship name unset, could match on the unset capital ship names of other frigate
    // requests.
    const auto matches = [&](const EntityDefName& capital, const EntityDefName& frig) {
        return (capitalShip.IsSet() && capital.Equals(capitalShip)) || (frigate.IsSet() && frig.Equals(frigate));
    };
    int32_t count = 0;
    for (const ShipRequest& request : requests_) {
        if (request.playerIndex == player && matches(request.capitalShipType, request.frigateType))
            ++count;
    }
    // Commands not yet executed count as if they had been: an addition adds one, a removal takes
    // one away. Three queued requests with one pending addition and two pending removals give 2.
    if (includePending) {
        for (int32_t i = 0; i < pending_.Count(); ++i) {
            const ShipBuilderFakeRequest& fake = pending_[i];
            const EntityDefName none;
            const bool match = fake.playerIndex == player &&
                               (fake.isCapitalShip ? matches(fake.shipType, none) : matches(none, fake.shipType));
            if (match)
                count += fake.isAddition ? 1 : -1;
        }
    }
    return count;
}

// The build page narrows frigates only; capital ships are counted whatever page is passed. The
// page is asked of the player's ShipBuilderPlayer, so without that facet no queued frigate counts.
int32_t IShipBuilder::CountPlayerShipRequests(bool capital, int32_t player, int32_t buildPage,
                                              bool includePending) const
{
    const ShipBuilderPlayer* slots = ShipPlayerOf(player);
    int32_t count = 0;
    for (const ShipRequest& request : requests_) {
        if (request.playerIndex != player)
            continue;
        if (capital ? request.IsCapitalShip()
                    : request.IsFrigate() && slots && slots->IsFrigateOnBuildPage(request.frigateType, buildPage))
            ++count;
    }
    if (includePending) {
        for (int32_t i = 0; i < pending_.Count(); ++i) {
            const ShipBuilderFakeRequest& fake = pending_[i];
            if (fake.playerIndex == player && fake.isCapitalShip == capital)
                count += fake.isAddition ? 1 : -1;
        }
    }
    return count;
}

float IShipBuilder::GetRequestProgress(const EntityDefName& frigate, const EntityDefName& capitalShip,
                                       int32_t player) const
{
    // Both names must be equal, so the name of the other kind has to be passed unset. Of several
    // requests of one type the first in the list answers, which is also the first that StepPlayer
    // comes to.
    for (const ShipRequest& request : requests_) {
        if (request.playerIndex == player && request.capitalShipType.Equals(capitalShip) &&
            request.frigateType.Equals(frigate))
            return request.progress;
    }
    return 0.0f;
}

// The pointer is only compared with the addresses in the list and is not followed, so the caller
// may ask about a request that has been erased meanwhile and gets null.
const IShipBuilder::ShipRequest* IShipBuilder::FindRequest(const void* request) const
{
    for (const ShipRequest& queued : requests_) {
        if (&queued == request)
            return &queued;
    }
    return nullptr;
}

// --- Queue and cancel ------------------------------------------------------------------

void IShipBuilder::AddShipRequest(const EntityDefName& capitalShip, const EntityDefName& frigate, int32_t player)
{
    // Neither factories, research nor funds are tested here; that is the part of the GetCanRequest
    // methods. A player without a facet gets his request queued unpaid.
    ShipRequest request;
    request.capitalShipType = capitalShip;
    request.frigateType = frigate;
    request.playerIndex = player;
    if (IPlayer* facet = PlayerFacetOf(player)) {
        // Priced before the request joins the list. After PushBack the count of queued capital
        // ships would be 1 instead of 0, and the free first capital ship would be charged.
        const Price price = GetShipPrice(player, request.frigateType, request.capitalShipType, false, false);
        facet->SpendPrice(ResourceChangeContext::LostToShipPurchase, price);
    }
    requests_.PushBack(request);
    UpdateSlotsUsed(player);
}

void IShipBuilder::RemoveShipRequest(const EntityDefName& capitalShip, const EntityDefName& frigate, int32_t player)
{
    // Takes the last match, not the first, because StepPlayer serves the list from the front: the
    // last of several equal requests is the one least likely to have been begun. Nothing happens
    // when none matches.
    RequestList::Iterator last = requests_.End();
    for (auto it = requests_.Begin(); it != requests_.End(); ++it) {
        if (it->playerIndex == player && it->capitalShipType.Equals(capitalShip) && it->frigateType.Equals(frigate))
            last = it;
    }
    if (last == requests_.End())
        return;
    CancelRequest(last);
    UpdateSlotsUsed(player);
}

// Erases the request and returns the iterator after it. The slot counts are left to the caller, so
// that cancelling several requests needs a single UpdateSlotsUsed at the end.
IShipBuilder::RequestList::Iterator IShipBuilder::CancelRequest(RequestList::Iterator request)
{
    FactoryList factories;
    CollectFactories(false, factories, request->playerIndex, !request->IsCapitalShip());
    for (Entity* factory : factories) {
        if (FactoryOf(factory).IsBuilding(&*request))
            FactoryOf(factory).ForgetRequest();
    }
    if (IPlayer* facet = PlayerFacetOf(request->playerIndex)) {
        // A free first capital ship gives nothing back.
        const Price price = GetShipPrice(request->playerIndex, request->frigateType, request->capitalShipType, true,
                                         false);
        // The progress goes along with the price, so the refund can take account of the part
        // already built.
        facet->RefundPrice(&owner_, price, request->progress);
    }
    // Erasing comes last: the factories above compare the address of the request, and the price
    // counts it among those queued.
    return requests_.Erase(request);
}

void IShipBuilder::CancelAllRequestsOfKind(bool capital, int32_t player)
{
    // Remembers whether anything was cancelled, which spares the recount when there was nothing.
    // StepPlayer comes here on each step for a player without factories, so that is the common
    // case.
    bool cancelled = false;
    for (auto it = requests_.Begin(); it != requests_.End();) {
        if (it->playerIndex == player && it->IsOfKind(capital)) {
            it = CancelRequest(it);
            cancelled = true;
        } else {
            ++it;
        }
    }
    if (cancelled)
        UpdateSlotsUsed(player);
}

// Adds both sums up from zero instead of adjusting them, so a repeated call does no harm. Call it
// after any change to the player's requests. RecountShipSlots follows once both sums are complete.
void IShipBuilder::UpdateSlotsUsed(int32_t player)
{
    if (!IsNormalPlayerIndex(player))
        return;
    slotsUsedByCapitalShips_[player] = 0.0f;
    slotsUsedByFrigates_[player] = 0.0f;
    for (ShipRequest& request : requests_) {
        if (request.playerIndex != player)
            continue;
        const float slots = FiguresOf(Prototype(request.ShipType(), player)).slotCount;
        (request.IsCapitalShip() ? slotsUsedByCapitalShips_ : slotsUsedByFrigates_)[player] += slots;
    }
    if (ShipBuilderPlayer* slots = ShipPlayerOf(player))
        slots->RecountShipSlots();
}

void IShipBuilder::AddFakeRequest(const EntityDefName& type, int32_t player, bool isAddition, bool isCapital)
{
    pending_.PushBack({type, player, isAddition, isCapital});
}

void IShipBuilder::RemoveFakeRequest(const EntityDefName& type, int32_t player, bool isAddition, bool isCapital)
{
    const ShipBuilderFakeRequest wanted{type, player, isAddition, isCapital};
    for (int32_t i = 0; i < pending_.Count(); ++i) {
        if (pending_[i].Matches(wanted)) {
            // Only one match is taken out. Of two equal pending orders the other stays in the
            // counts until it is removed by a call of its own.
            pending_.RemoveAt(i);
            return;
        }
    }
}

// --- Rally points ----------------------------------------------------------------------

bool IShipBuilder::IsLocalPlayer(int32_t player) const
{
    return owner_.galaxy && player == owner_.galaxy->GetLocalPlayerIndex();
}

// Only the local player has a marker; for any other player nothing is drawn. The target is read
// from rallyPoints_, so store it before calling. The old marker is removed first, and a cleared
// rally point passes a null target to Show.
void IShipBuilder::ShowLocalRallyPoint(int32_t player, const Vector3& offset)
{
    if (!IsLocalPlayer(player))
        return;
    // Orbit bodies offer no attach offset of their own: the marker sits on
    // the target.
    rallyMarker_.Remove();
    rallyMarker_.AttachTo(offset);
    rallyMarker_.Show(rallyPoints_[player].target);
}

void IShipBuilder::SetRallyTarget(Entity* target, int32_t player)
{
    if (!IsNormalPlayerIndex(player) || !IsRallyTarget(target))
        return;
    RallyPointInfo& rally = rallyPoints_[player];
    // Cleared first, so that the offset and flag of an earlier SetRallyOffset do not stay with the
    // new target. A null target is accepted and leaves the player without a rally point.
    rally.Clear();
    rally.target = target;
    ShowLocalRallyPoint(player, Vector3());
    if (target && owner_.galaxy && owner_.galaxy->GetTutorialEvents())
        owner_.galaxy->GetTutorialEvents()->SetFlag(TutorialEvent::RallyPointSet);
}

void IShipBuilder::SetRallyOffset(const Vector3& offset, int32_t player, Entity* target)
{
    if (!IsNormalPlayerIndex(player) || !IsRallyTarget(target))
        return;
    RallyPointInfo& rally = rallyPoints_[player];
    rally.target = target;
    rally.offset = offset;
    // Makes SendShipToRallyPoint aim at this offset from the target; without the flag it moves
    // ships to the arrival distance from the target.
    rally.useRallyOffset = true;
    ShowLocalRallyPoint(player, offset);
    if (target && owner_.galaxy && owner_.galaxy->GetTutorialEvents())
        owner_.galaxy->GetTutorialEvents()->SetFlag(TutorialEvent::RallyPointSet);
}

void IShipBuilder::ClearRallyPointsTargeting(const Entity* entity)
{
    for (int32_t player = 0; player < kNormalPlayerCount; ++player) {
        RallyPointInfo& rally = rallyPoints_[player];
        // Without the test for null, a null entity would match each player who has no rally
        // target.
        if (!entity || rally.target != entity)
            continue;
        rally.Clear();
        ShowLocalRallyPoint(player, Vector3());
    }
}

// Applies the rule of the setters to targets that did not come through them, such as those read by
// ArchiveState. Unlike ClearRallyPointsTargeting it leaves the marker alone.
void IShipBuilder::ForgetRallyPointsAtNoPlace()
{
    for (RallyPointInfo& rally : rallyPoints_) {
        if (!IsRallyTarget(rally.target))
            rally.Clear();
    }
}

void IShipBuilder::ValidateRequestsAfterOwnerChange()
{
    // Every factory module standing at the orbit body forgets, the old
    // owner's too, whose effects would otherwise run on.
    FactoryList modules;
    // Naming the class makes the call use this version of the method, even in a derived builder
    // that has one of its own. The two calls fill one list, which is kept until the end.
    IShipBuilder::CollectModuleFactories(modules, true, true);
    IShipBuilder::CollectModuleFactories(modules, false, true);
    for (int32_t player = 0; player < kNormalPlayerCount; ++player) {
        // Asked as for a new order, so a factory under construction is enough to keep the queue.
        // StepPlayer makes the same allowance.
        const bool noCapital = GetFactoryStatus(false, player, false, false) != CanRequestShipStatus::CanRequest;
        const bool noFrigate = GetFactoryStatus(true, player, false, false) != CanRequestShipStatus::CanRequest;
        if (noCapital)
            CancelAllRequestsOfKind(true, player);
        if (noFrigate)
            CancelAllRequestsOfKind(false, player);
        // The rally point serves both kinds of ship, so it goes only when the player can order
        // neither here.
        if (noCapital && noFrigate) {
            rallyPoints_[player].Clear();
            ShowLocalRallyPoint(player, Vector3());
        }
    }
    // Done after the cancelling, because CancelRequest asks the factories which request they are
    // building. Requests that remain are handed out again at the next step.
    ForgetAll(modules);
}

// --- The build step --------------------------------------------------------------------

void IShipBuilder::Update(float seconds)
{
    // Capital ships and frigates use separate factories, so each kind takes its own walk through
    // the list and a long queue of one does not hold up the other.
    UpdateShipRequests(seconds, true, kCapitalShipCreated);
    UpdateShipRequests(seconds, false, kFrigateCreated);
}

void IShipBuilder::UpdateShipRequests(float seconds, bool capital, const CompletionMessage& message)
{
    for (int32_t player = 0; player < kNormalPlayerCount; ++player)
        StepPlayer(player, seconds, capital, message);
}

bool IShipBuilder::MayProgress(ShipRequest& request, bool capital)
{
    if (!request.IsOfKind(capital))
        return false;
    // Progress above zero marks a request as begun, and it then goes on whatever the player loses.
    // Research, supply and slots can hold back only a request that still stands at zero.
    if (request.progress > 0.0f)
        return true;
    EntityDefName& type = request.ShipType();
    // Asked again on each step while the request waits, hence no messages. The supply demand is
    // ignored, but a supply below zero still holds the request back.
    const CanRequestShipStatus status =
        capital ? GetCanRequestCapitalShipStatus(type, request.playerIndex, true, false, true, false)
                : GetCanRequestFrigateStatus(type, request.playerIndex, true, false, true, false);
    return status == CanRequestShipStatus::CanRequest;
}

// Walks the requests and the finished factories side by side, one request to a factory. Requests
// of other players or the other kind, and those that may not begin, are passed over without using
// up a factory. Take requests A, B, C and D and two factories, where A may not begin: B gets the
// first factory, C the second, and D waits. The pairing is made anew at each step.
void IShipBuilder::StepPlayer(int32_t player, float seconds, bool capital, const CompletionMessage& message)
{
    FactoryList factories;
    CollectFactories(false, factories, player, !capital);
    if (factories.IsEmpty()) {
        // Without a finished factory the requests wait as long as an unfinished one stands here.
        // When there is none at all they are cancelled and refunded.
        CollectFactories(true, factories, player, !capital);
        if (factories.IsEmpty())
            CancelAllRequestsOfKind(capital, player);
        return;
    }
    bool completed = false;
    auto factory = factories.Begin();
    for (auto request = requests_.Begin(); request != requests_.End() && factory != factories.End();) {
        if (request->playerIndex != player || !MayProgress(*request, capital)) {
            ++request;
            continue;
        }
        IShipBuilderFactory& builder = FactoryOf(*factory);
        // A request may come to another factory than on the last step, for instance when one ahead
        // of it has finished. Its progress is kept in the request, so the change loses nothing.
        builder.BuildRequest(&*request);
        const float time = GetShipBuildTime(request->frigateType, request->capitalShipType, player) *
                           builder.GetBuildTimeMultiplier();
        // Written as a negation so that a time of zero, below zero or not a number counts as
        // instant and never reaches the division below. An instant request gains a whole 1 and
        // completes in this step; otherwise a step of 0.1 seconds in a time of 20 adds 0.005.
        const bool instant = !(time > 0.0f) || GetDebugBuildSwitches().instantBuildTimes;
        request->progress = instant ? request->progress + 1.0f : request->progress + seconds / time;
        if (request->progress < 1.0f) {
            ++request;
            ++factory;
            continue;
        }
        // The factory must let go before the erase below, as it was given the address of this
        // request.
        builder.ForgetRequest();
        // The request leaves the list before the ship is made, so that the
        // ship's owner is no longer charged its slots twice.
        ShipRequest done = *request;
        request = requests_.Erase(request);
        CompleteRequest(done, *factory, message);
        completed = true;
        // The factory takes no second request in the same step, so even with instant building it
        // turns out one ship a step. Progress beyond 1 is dropped with the request.
        ++factory;
    }
    // Factories left without a request are told so; otherwise they would hold on to one from an
    // earlier step.
    for (; factory != factories.End(); ++factory)
        FactoryOf(*factory).ForgetRequest();
    if (completed)
        UpdateSlotsUsed(player);
}

void IShipBuilder::CompleteRequest(ShipRequest& request, Entity* factory, const CompletionMessage& message)
{
    const int32_t player = request.playerIndex;
    const bool capital = request.IsCapitalShip();
    if (capital) {
        request.capitalShipType.Resolve();
        // Recorded before the ship is made, so the type counts as built even when SpawnShip
        // returns null.
        if (ShipBuilderPlayer* records = PlayerEntity(player) ? ShipPlayerOf(player) : nullptr)
            records->RecordCapitalShipTypeBuilt(request.capitalShipType);
    }
    Entity* ship = SpawnShip(player, request.ShipType(), factory, false);
    // What follows only informs the local player; the ship of any other player is already complete
    // at this point.
    if (!ship || !owner_.galaxy || owner_.galaxy->GetLocalPlayerIndex() != player)
        return;
    GameEvent::Text text;
    if (capital) {
        const ICapitalShip* facet = ship->GetICapitalShip();
        text = FormatGameMessage(message.stringId, facet ? facet->GetShipName() : std::u16string_view());
    } else {
        // Only the last frigate of the player's queue here speaks; the one
        // completed has left the list.
        if (CountPlayerShipRequests(false, player, 0, false) + CountPlayerShipRequests(false, player, 1, false) != 0)
            return;
        text = FormatGameMessage(message.stringId, NameOf(owner_));
    }
    PostGameEvent(GameEvent::ConstructWithOrbitBody(message.type, text.View(), ship, &owner_));
}

// --- Spawning --------------------------------------------------------------------------

Entity* IShipBuilder::SpawnShip(int32_t player, EntityDefName& type, Entity* launcher, bool directPlacement)
{
    // No price or permission is looked at here, so a caller outside the queue gets a ship for
    // nothing. Null comes back when the entity cannot be created.
    Entity* ship = CreateShipEntity(player, type);
    if (!ship)
        return nullptr;
    OnShipSpawned(*ship);
    Entity* body = GetEntityOrbitBody(&owner_);
    // The ship joins the children of the orbit body before it gets orders, because
    // SendShipToRallyPoint compares the orbit body of the ship with that of its target.
    if (IParent* parent = body ? body->GetIParent() : nullptr)
        parent->AddChild(ship);
    if (ICapitalShip* capital = ship->GetICapitalShip()) {
        if (ShipBuilderPlayer* slots = ShipPlayerOf(player)) {
            // The mark is read before it is set; the other way round no ship would be the first.
            // From here on GetShipPrice charges the player for each capital ship.
            capital->isFirstCapitalShip = !slots->HasHadCapitalShip();
            slots->SetHasHadCapitalShip();
        }
    }
    // Placing comes before ordering, since the move to a rally target is worked out from where the
    // ship stands.
    PlaceShip(*ship, player, launcher);
    SendShipToRallyPoint(*ship, launcher, directPlacement);
    if (IsLocalPlayer(player))
        PresentLocalShipSpawn(*ship);
    return ship;
}

Entity* IShipBuilder::CreateShipEntity(int32_t player, EntityDefName& type)
{
    Entity* ship = owner_.galaxy ? owner_.galaxy->CreateEntity(type) : nullptr;
    if (!ship)
        return nullptr;
    if (ICapitalShip* capital = ship->GetICapitalShip()) {
        ShipBuilderPlayer* slots = ShipPlayerOf(player);
        // A name is taken from the player only when the ship has a name facet to hold it, and is
        // cut to the length that facet allows.
        if (IName* name = ship->GetIName(); name && slots)
            name->SetName(slots->TakeCapitalShipName().substr(0, IName::kDefaultMaxNameLength));
        capital->Initialize(player);
    } else if (IFrigate* frigate = ship->GetIFrigate()) {
        frigate->InitializeAtLevel(player, 0);
        RecordTutorialEvent(owner_.galaxy, TutorialEvent::ShipCreated, type, player);
    } else if (IPlayerOwned* owned = ship->GetIPlayerOwned()) {
        // An entity that is neither capital ship nor frigate gets its owner and no further
        // initialization.
        owned->SetPlayerIndex(player, false);
    }
    if (IOrder* order = ship->GetIOrder())
        order->StopAndLeaveFormation();
    if (PlayerCombat* combat = GetPlayerCombat(PlayerEntity(player)))
        combat->RecordBuilt(*ship);
    return ship;
}

// Tries the places in turn: in front of the given launcher, at a random factory of the ship's
// kind, at a random factory of the other kind, and last on a ring around the owner. Factories
// under construction will do here, as they only lend their position. A ship whose position cannot
// be changed is left as it is.
void IShipBuilder::PlaceShip(Entity& ship, int32_t player, Entity* launcher)
{
    ISpatialModification* spatial = ship.GetISpatialModification();
    if (!spatial)
        return;
    if (launcher && launcher->GetISpatial()) {
        // Out along the launcher's third axis, clear of both hulls.
        const GalaxyBasis& from = launcher->GetISpatial()->GetBasis();
        // One radius of the ship reaches back to its hull and the second is the gap. With a
        // launcher of radius 100 and a ship of radius 20 the centres stand 140 apart, which leaves
        // 20 between the hulls.
        const float distance = launcher->GetISpatial()->GetRadius() + 2.0f * ship.GetISpatial()->GetRadius();
        GalaxyBasis& basis = spatial->GetModifiableBasis();
        basis.AssignOrthonormalized(from);
        basis.position = from.position.Offset(from.orientation.Row(2) * distance);
        return;
    }
    const bool frigate = !ship.GetICapitalShip();
    FactoryList factories;
    CollectFactories(true, factories, player, frigate);
    // The numbers come from the synchronised stream, so how many are drawn, and in what order,
    // must not depend on anything that differs between machines.
    RandomStream& random = GetCore().SynchronisedRandom();
    if (!factories.IsEmpty()) {
        const int32_t n = factories.Count();
        // With three factories a roll of 0.5 gives floor(1.5) = 1. The min keeps the index at 2
        // should the product round up to 3.
        const auto index = std::min(static_cast<int32_t>(std::floor(random.NextFloat() * static_cast<float>(n))), n - 1);
        PlaceShip(ship, player, *factories.IteratorAt(index));
        return;
    }
    // The list is still empty here, so it receives only factories of the other kind.
    CollectFactories(true, factories, player, !frigate);
    if (!factories.IsEmpty()) {
        PlaceShip(ship, player, *factories.IteratorAt(random.RandomIndex(factories.Count())));
        return;
    }
    PlaceAroundOrbitBody(ship);
}

void IShipBuilder::PlaceAroundOrbitBody(Entity& ship)
{
    const ISpatial* place = owner_.GetISpatial();
    ISpatialModification* spatial = ship.GetISpatialModification();
    if (!place || !spatial)
        return;
    RandomStream& random = GetCore().SynchronisedRandom();
    const float radius = place->GetRadius();
    const Entity* body = GetEntityOrbitBody(&owner_);
    const float exitRadius = body ? GetOrbitBodyExitRadius(*body) : radius;
    // Spread evenly between the owner's radius and the exit radius: with 100 and 300 a roll of
    // 0.25 gives 150. Without an orbit body both are equal and the ship stands at the radius
    // itself.
    const float distance = radius + random.NextFloat() * (exitRadius - radius);
    const GalaxyBasis& from = place->GetBasis();
    // A turn of the forward axis about the up axis: a ring around the body.
    Matrix3 turn;
    MakeAxisAngleMatrix(turn, from.orientation.Row(1), random.NextFloat() * kFullTurn);
    const Vector3 horizontal = RotateVector3(from.orientation.Row(2), turn) * distance;
    // The height is zero whatever is drawn. The draw still moves the synchronised stream on, so
    // leaving it out would change the random numbers that follow.
    const Vector3 height = from.orientation.Row(1) * (random.NextFloat() * 0.0f);
    GalaxyBasis& basis = spatial->GetModifiableBasis();
    basis.AssignOrthonormalized(from);
    basis.position = from.position.Offset(horizontal + height);
}

// Takes the first course that fits: join a fleet, go to the rally target, keep the formation the
// ship is already in, or join the formation of its launcher. A ship without orders or movement
// stays where it was placed. The rally point is looked up by the ship's own player, so the owner
// must be set before.
void IShipBuilder::SendShipToRallyPoint(Entity& ship, Entity* launcher, bool directPlacement)
{
    IOrder* order = ship.GetIOrder();
    IMove* move = ship.GetIMove();
    if (!order || !move)
        return;
    const RallyPointInfo& rally = GetRallyPoint(GetEntityPlayerIndex(&ship));
    Entity* target = rally.target;
    // Joining a fleet comes first unless the rally target lies at another orbit body; then the
    // rally point goes before the fleet.
    const bool elsewhere = target && GetEntityOrbitBody(target) != GetEntityOrbitBody(&ship);
    if (!elsewhere && CanAutoJoinFleet(ship)) {
        AutoJoinFleet(ship);
        // The attempt to join may leave the ship without a fleet, so the result is asked for and
        // the rally point still gets its turn.
        if (GetMemberFleet(ship))
            return;
    }
    // Cargo ships and constructors go about their own work.
    const bool worker = IsCargoOrConstructorShip(&ship);
    if (target && !worker && target->GetISpatial() && ship.GetISpatial()) {
        Vector3 offset = rally.offset;
        if (rally.useRallyOffset) {
            order->IssueAutoMoveArbitraryOrder(target, offset, IOrder::kReplaceAndLeaveFormation);
        } else {
            // The goal is the near side of the target: the direction from the target to the ship,
            // times the arrival distance. For a ship 900 away along x and an arrival distance of
            // 200, the offset is 200 along x from the target.
            const float distance = move->GetArrivalDistance(*target);
            offset = NormalizedVector3(target->GetISpatial()->GetBasis().position.GetOffsetTo(
                         ship.GetISpatial()->GetBasis().position)) *
                     distance;
            order->IssueMoveToleranceOrder(target, distance, IOrder::kReplaceAndLeaveFormation);
        }
        order->SetPreAutoActionPosition(target, GalaxyPositionOffset(GalaxyPositionOffset::kGalaxySpace, offset));
        return;
    }
    const IFormationMember* member = ship.GetIFormationMember();
    if (member && member->GetFormation()) {
        order->RememberPreAutoActionPosition();
        return;
    }
    const IFormationMember* launcherMember = launcher ? launcher->GetIFormationMember() : nullptr;
    // With no launcher, or one that cannot stand in a formation, the ship is left without an
    // order.
    if (!launcherMember)
        return;
    Entity* formation = launcherMember->GetFormation();
    if (formation && formation->GetIFormation()) {
        formation->GetIFormation()->AddMember(&ship);
    } else {
        // A launcher in no formation gets a new one, made of itself and the ship.
        FactoryList pair;
        pair.PushBack(launcher);
        pair.PushBack(&ship);
        formation = CreateFormation(pair, launcher);
    }
    const IFormation* facet = formation ? formation->GetIFormation() : nullptr;
    if (!facet)
        return;
    // Every member is gone through, not just the newcomer, so that each one's remembered place and
    // position follow its present slot. Members lacking a facet needed here are skipped.
    for (Entity* each : facet->Ships()) {
        IOrder* memberOrder = each ? each->GetIOrder() : nullptr;
        const IFormationMember* slot = each ? each->GetIFormationMember() : nullptr;
        ISpatialModification* spatial = each ? each->GetISpatialModification() : nullptr;
        if (!memberOrder || !each->GetIMove() || !slot || !spatial || !facet->GetLeader())
            continue;
        // Kept in the leader's local space, unlike the rally offset above, which is in galaxy
        // space.
        memberOrder->SetPreAutoActionPosition(facet->GetLeader(), GalaxyPositionOffset(GalaxyPositionOffset::kLocalSpace, slot->offset));
        // Direct placement puts the members into their slots at once; otherwise they are ordered
        // to fly there.
        if (directPlacement)
            spatial->GetModifiableBasis().position = slot->GetFormationSlotPosition();
        else
            memberOrder->IssueAutoMoveArbitraryOrder(facet->GetLeader(), slot->offset, IOrder::kKeep);
    }
}

// --- Saved state and checksum ----------------------------------------------------------

template <class Fields>
void IShipBuilder::ArchiveState(Fields& fields)
{
    fields(u"shipRequestCount", u"shipRequest", requests_);
    fields(u"slotsUsedByCapitalShips", slotsUsedByCapitalShips_);
    fields(u"slotsUsedByFrigates", slotsUsedByFrigates_);
    fields(u"rallyPointInfoCount", u"rallyPointInfo", rallyPoints_);
    // The rest runs on reading only and brings values from a saved state back within the limits
    // that the other methods count on. The player index matters most, as the per-player arrays are
    // indexed by it.
    if constexpr (Fields::kReading) {
        // A request of no ship, or of a player that is none, builds nothing.
        for (auto it = requests_.Begin(); it != requests_.End();) {
            const bool valid = IsNormalPlayerIndex(it->playerIndex) && (it->IsCapitalShip() || it->IsFrigate());
            // A progress of 1.7 becomes 1, a negative one 0, and one that is infinite or not a
            // number 0. The finite test is needed first, because clamp would let a value that is
            // not a number through.
            if (valid)
                it->progress = std::isfinite(it->progress) ? std::clamp(it->progress, 0.0f, 1.0f) : 0.0f;
            it = valid ? std::next(it) : requests_.Erase(it);
        }
        // Supply held is never negative, endless or no number.
        for (FloatPerNormalPlayerArray* slots : {&slotsUsedByCapitalShips_, &slotsUsedByFrigates_}) {
            for (float& value : slots->values)
                value = std::isfinite(value) ? std::max(value, 0.0f) : 0.0f;
        }
        // Pending changes are not archived. Entries left from before the load would go on shifting
        // the counts and, through them, the price of the first capital ship.
        pending_.Clear();
    }
}

void IShipBuilder::PrintDebugText(OpenedFile* file)
{
    FilePrintf(file, u"numRequests:%d\n", requests_.Count());
    for (ShipRequest& request : requests_)
        FilePrintf(file, u"p%d %s %.2f\n", request.playerIndex, request.ShipType().View(), request.progress);
    // Lists finished factories only, the same ones that StepPlayer would use, so a count of 0
    // beside waiting requests shows why they do not move.
    for (int32_t player = 0; player < kNormalPlayerCount; ++player) {
        FactoryList capital;
        FactoryList frigate;
        CollectFactories(false, capital, player, false);
        CollectFactories(false, frigate, player, true);
        FilePrintf(file, u"p%d CF: %d   FF: %d\n", player, capital.Count(), frigate.Count());
        for (const FactoryList* list : {&capital, &frigate}) {
            for (Entity* factory : *list)
                FilePrintf(file, u"    %s %d\n", factory->definition->name.View(), factory->id);
        }
    }
}

TARV_SUMMED_STATE(IShipBuilder)

} // namespace Tarv
