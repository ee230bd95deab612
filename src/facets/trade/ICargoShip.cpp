/*
 * Runs a cargo ship's endless round between a drawn pickup module and its home, dropoffModule.
 * Update advances at most one state per call: the two Find states choose a target and issue the
 * move, the other two wait for arrival. The home also leads to the controller that lists the ship,
 * so the code that drops the home tells the controller first. Reaching a module moves no cargo or
 * credits; it only changes the state.
 */
#include "facets/trade/ICargoShip.h"

#include "archive/ArchiveFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityLists.h"
#include "facets/EntityLife.h"
#include "facets/EntityReferences.h"
#include "facets/ModifierRule.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/combat/IDamage.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/orders/IOrder.h"
#include "facets/orders/OrderKind.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/spawned/ICargoShipDef.h"
#include "facets/trade/IRefinery.h"
#include "facets/trade/ITradePort.h"
#include "facets/trade/PlayerTrade.h"
#include "foundation/CheckSum.h"
#include "foundation/ErrorReport.h"
#include "foundation/GameClock.h"
#include "foundation/Core.h"

#include <algorithm>
#include <array>

namespace Tarv {

namespace {

// Indexed by the state's number, so the order must follow CargoShipState.
constexpr std::array<std::u16string_view, 4> kStateNames = {u"FindPickupModule", u"Pickup", u"FindDropoffModule",
                                                            u"Dropoff"};

float CargoNow()
{
    return static_cast<float>(GetGameTime());
}


// A uniform index below count from the simulation's stream: the draw x
// count, truncated, at most count - 1.
int32_t DrawIndex(int32_t count)
{
    // A draw of 0.7 with a count of 4 gives 2. The min catches a product that reaches count; a
    // count of 0 would give -1, so callers make sure the list has entries.
    const float draw = GetCore().SynchronisedRandom().NextFloat();
    return std::min(static_cast<int32_t>(draw * static_cast<float>(count)), count - 1);
}

// The entity at a drawn index of the list.
Entity* DrawFrom(const EntityList& list)
{
    return *list.ConstIteratorAt(DrawIndex(list.Count()));
}

bool OwnsTradePort(Entity* player)
{
    const PlayerTrade* trade = GetPlayerTrade(player);
    return trade && trade->GetOwnedTradePorts().Count() > 0;
}

float SpatialRadius(const Entity& entity)
{
    const ISpatial* spatial = entity.GetISpatial();
    return spatial ? spatial->GetRadius() : 0.0f;
}

} // namespace

// Reads through dropoffModule, so a home that goes first must already have been cleared from the
// ship, as OnEntityRemoved does.
ICargoShip::~ICargoShip()
{
    if (CargoShipController* controller = GetController())
        controller->Forget(owner_);
}

bool ICargoShip::IsCargoShip() const
{
    return definition_.cargoType != CargoType::Invalid;
}

std::u16string_view ICargoShip::GetStateName(CargoShipState state)
{
    const auto index = static_cast<int32_t>(state);
    return index >= 0 && index < static_cast<int32_t>(kStateNames.size()) ? kStateNames[static_cast<size_t>(index)]
                                                                          : std::u16string_view(u"Invalid");
}

void ICargoShip::DrawCargoDebugText(DebugTextRender::StringList& lines) const
{
    DebugTextRender::Print(lines, u"cargoShipState: %s", GetStateName(state));
    DebugTextRender::Print(lines, u"pickupModule: %d", pickupModule ? pickupModule->id : -1);
    DebugTextRender::Print(lines, u"dropoffModule: %d", dropoffModule ? dropoffModule->id : -1);
}

void ICargoShip::Update()
{
    // A dead ship, or one whose hyperspace state is not 0, keeps its place in the cycle and its
    // orders.
    if (!IsEntityAlive(owner_) || GetHyperspaceState(owner_) != 0)
        return;
    switch (state) {
    case CargoShipState::FindPickupModule:
        pickupModule = FindPickupModule();
        if (pickupModule) {
            MoveTo(*pickupModule);
            state = CargoShipState::Pickup;
        } else {
            // Also reached on updates between searches, because FindPickupModule returns null
            // until its interval has passed.
            ClearOrders();
        }
        break;
    case CargoShipState::Pickup:
        // Tested on each update of the trip, since the module can change hands or stop working
        // while the ship is under way.
        if (!IsPickupValid()) {
            state = CargoShipState::FindPickupModule;
            pickupModule = nullptr;
            ClearOrders();
        } else if (HasArrivedAt(*pickupModule)) {
            state = CargoShipState::FindDropoffModule;
            pickupModule = nullptr;
        }
        break;
    case CargoShipState::FindDropoffModule:
        // Without a home the ship stays in this state and issues no order.
        if (dropoffModule) {
            MoveTo(*dropoffModule);
            state = CargoShipState::Dropoff;
        }
        break;
    case CargoShipState::Dropoff:
        if (!dropoffModule || HasArrivedAt(*dropoffModule))
            state = CargoShipState::FindPickupModule;
        break;
    default: break;
    }
}

void ICargoShip::OnEntityRemoved(const Entity& removed)
{
    if (&removed == dropoffModule) {
        // The order matters: GetController needs dropoffModule, so the list entry goes before the
        // pointer is cleared, and the pointer is cleared before Destroy so that nothing it sets
        // off reaches the removed home through this ship.
        if (CargoShipController* controller = GetController())
            controller->Forget(owner_);
        dropoffModule = nullptr;
        if (IDamage* damage = owner_.GetIDamage())
            damage->Destroy();
    }
    if (&removed == pickupModule) {
        pickupModule = nullptr;
        ClearOrders();
    }
}

// Unlike the removal of the home, this leaves the ship alive. The state is kept: a ship on its way
// to a pickup finds it invalid at the next Update and stops there.
void ICargoShip::LeaveHome()
{
    if (CargoShipController* controller = GetController())
        controller->Forget(owner_);
    dropoffModule = nullptr;
    pickupModule = nullptr;
}

CargoShipController* ICargoShip::GetController() const
{
    if (!dropoffModule)
        return nullptr;
    // A home with both facets answers with its refinery's controller.
    if (IRefinery* refinery = dropoffModule->GetIRefinery())
        return &refinery->GetController();
    if (ITradePort* port = dropoffModule->GetITradePort())
        return &port->GetController();
    return nullptr;
}

float ICargoShip::GetCargoValue() const
{
    // For a capacity of 100 and multipliers of 1.2 for capacity and 1.5 for trade goods, a trade
    // ship carries 180 and a refinery ship 120. A ship without a player keeps the plain 100.
    float value = definition_.maxCargoCapacity;
    if (GetEntityPlayer(owner_)) {
        value *= ModifierToMultiplier(OwnerResearchFloat(owner_, ResearchFloatModifier::CargoShipCapacityAdjustment));
        if (definition_.cargoType == CargoType::TradeCredits)
            value *= ModifierToMultiplier(OwnerResearchFloat(owner_, ResearchFloatModifier::TradeGoodsValueAdjustment));
    }
    return value;
}

Entity* ICargoShip::FindPickupModule()
{
    if (!(CargoNow() - lastFindPickupModuleTime > kPickupSearchInterval))
        return nullptr;
    // Stamped before the search, so one that finds nothing also waits out the interval.
    lastFindPickupModuleTime = CargoNow();
    switch (definition_.cargoType) {
    case CargoType::RefineryResources: return FindRefineryPickup();
    case CargoType::TradeCredits: return FindTradePickup();
    default: return nullptr;
    }
}

Entity* ICargoShip::FindRefineryPickup()
{
    IRefinery* refinery = dropoffModule ? dropoffModule->GetIRefinery() : nullptr;
    if (!refinery || refinery->resourceExtractors.Count() == 0)
        return nullptr;
    return DrawFrom(refinery->resourceExtractors);
}

Entity* ICargoShip::FindTradePickup()
{
    Entity* owner = GetEntityPlayer(owner_);
    const PlayerTrade* trade = GetPlayerTrade(owner);
    if (!trade)
        return nullptr;
    EntityList candidates;
    // The ship's own player is a candidate even without a trade port, so the list is never empty
    // for the draw. Drawing it then ends this search with null, though partners may have ports.
    candidates.PushBack(owner);
    for (Entity* partner : trade->GetTradePartnerPlayers()) {
        if (OwnsTradePort(partner))
            candidates.PushBack(partner);
    }
    // Players are drawn first and ports second, so each player has the same chance however many
    // ports it owns. With 1 port of its own and one partner owning 9, the own port is picked half
    // the time and each of the partner's once in 18.
    Entity* chosen = DrawFrom(candidates);
    const PlayerTrade* chosenTrade = GetPlayerTrade(chosen);
    const EntityList* ports = chosenTrade ? &chosenTrade->GetOwnedTradePorts() : nullptr;
    if (!ports || ports->Count() == 0)
        return nullptr;
    return DrawFrom(*ports);
}

bool ICargoShip::IsPickupValid() const
{
    if (!pickupModule)
        return false;
    Entity* pickupOwner = GetEntityPlayer(*pickupModule);
    Entity* shipOwner = GetEntityPlayer(owner_);
    if (!pickupOwner || !shipOwner)
        return false;
    switch (definition_.cargoType) {
    case CargoType::RefineryResources: {
        const IPlanetModule* module = pickupModule->GetIPlanetModule();
        // Refinery ships load only at modules of their own player, while trade ships below may
        // also use a partner's port.
        return module && module->IsOperational() && pickupOwner == shipOwner;
    }
    case CargoType::TradeCredits: {
        const PlayerTrade* trade = GetPlayerTrade(shipOwner);
        const ITradePort* port = pickupModule->GetITradePort();
        return trade && trade->IsSelfOrTradePartner(GetEntityPlayerIndex(pickupModule)) && port && port->IsActive();
    }
    default: return false;
    }
}

void ICargoShip::MoveTo(Entity& target)
{
    if (IOrder* order = owner_.GetIOrder())
        order->IssueMoveToleranceOrder(&target, SpatialRadius(target) + SpatialRadius(owner_),
                                       IOrder::kReplaceAndLeaveFormation);
}

bool ICargoShip::HasArrivedAt(const Entity& target) const
{
    const IOrder* order = owner_.GetIOrder();
    // No current order counts as arrival, whatever ended the move. A ship without an order facet,
    // for which MoveTo does nothing, therefore still goes through its cycle.
    if (!order || order->GetCurrentOrderKind() == OrderKind::kNone)
        return true;
    const IShipPhysics* physics = owner_.GetIShipPhysics();
    const float tolerance = physics ? physics->GetArrivalTolerance() : 0.0f;
    return !(GetEntityDistance(target, owner_, true) > tolerance);
}

void ICargoShip::ClearOrders()
{
    if (IOrder* order = owner_.GetIOrder())
        order->StopAndLeaveFormation();
}

template <class Fields>
void ICargoShip::ArchiveState(Fields& fields)
{
    // Goes through a plain integer so that a number read from a save is checked before it becomes
    // a state.
    int32_t value = static_cast<int32_t>(state);
    fields(u"state", value);
    if constexpr (Fields::kReading) {
        // The cycle knows the four states; anything else starts it afresh.
        if (value < 0 || value > static_cast<int32_t>(CargoShipState::Dropoff)) {
            ReportError(u"ICargoShip: the saved state %d is not a cargo-ship state; the ship searches afresh\n", value);
            value = static_cast<int32_t>(CargoShipState::FindPickupModule);
        }
        state = static_cast<CargoShipState>(value);
    }
    ArchiveEntityReference(fields, u"pickupModule", pickupModule);
    ArchiveEntityReference(fields, u"dropoffModule", dropoffModule);
    fields(u"lastFindPickupModuleTime", lastFindPickupModuleTime);
}

TARV_SUMMED_STATE(ICargoShip)

void AwardCargoToKiller(const Entity* killer, const Entity& cargoShip)
{
    // The full value is paid whichever leg the ship was on, scaled by the research of the ship's
    // player and not the killer's.
    const ICargoShip* cargo = cargoShip.GetICargoShip();
    PlayerTrade* player = killer && cargo && cargo->IsCargoShip() ? GetOwnerTrade(*killer) : nullptr;
    if (player)
        player->AddCargoKillCredits(cargo->GetCargoValue());
}

} // namespace Tarv
