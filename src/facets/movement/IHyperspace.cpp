/*
 * Runs a ship's jump or wormhole passage as a state machine, and answers queries about who is
 * travelling where. BeginHyperspace sets the first state, and UpdateHyperspace then advances it
 * step by step, taking source and target from the front move segment each time. Enter and Arrive
 * do the work at the two ends: they tell the galaxy, set the effect flags, post messages and
 * record what the player learns. FinishTravel cuts a passage short through the same Arrive. The
 * free functions below read the state and the move queue without changing them.
 */
#include "facets/movement/IHyperspace.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/BuffMotionQueries.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/movement/HyperspaceMessages.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IOrbitBodyDefinition.h"
#include "facets/movement/IOrbiter.h"
#include "facets/movement/IParent.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MoveOrdersCallback.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/SpatialQueries.h"
#include "foundation/CheckSum.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"
#include "particles/effects/AttachedEffect.h"

namespace Tarv {

namespace {

// The charge ends this many seconds before the jump when the travel effect
// comes on.
constexpr float kTravelEffectLead = 0.8f;
// The heading a charging ship turns to, 0.05 degrees.
constexpr float kChargeHeadingTolerance = 0.0008726646f;

const MoveSegment* FrontSegment(const Entity& owner)
{
    const IMove* move = owner.GetIMove();
    return move ? move->GetFrontSegment() : nullptr;
}

// The player's knowledge of the body, refreshed now.
void RecordDetection(Entity* body, int32_t playerIndex)
{
    // A negative index stands for no player and records nothing.
    if (body && body->GetIOrbitBody() && playerIndex >= 0)
        body->GetIOrbitBody()->Knowledge().RecordDetectionNow(playerIndex);
}

} // namespace

// The destination is unused: UpdateHyperspace reads the target from the front segment.
void IHyperspace::BeginHyperspace(int32_t kind, Entity*)
{
    // A wormhole passage is not held up by IsJumpBlocked, which is asked for jumps alone.
    if (kind == kWormholePassage) {
        state = kWormholeRequested;
        return;
    }
    if (kind != kJump || IsJumpBlocked())
        return;
    state = kCharging;
    // Maps the draw to an offset around zero: 0.25 gives -0.5 and 0.75 gives 0.5. The draw comes
    // after the checks above, so a refused jump does not advance the shared stream.
    randomJumpTimeOffset = 2.0f * GetCore().SynchronisedRandom().NextFloat() - 1.0f;
    chargeUpProgress = 0.0f;
    chargeUpEffectOn = true;
}

void IHyperspace::StopCharging()
{
    // The state is left to the caller: UpdateHyperspace sets None itself, FinishTravel does not.
    chargeUpEffectOn = false;
    chargeUpProgress = 0.0f;
}

void IHyperspace::UpdateHyperspace(float dt)
{
    if (state == kNone)
        return;
    const MoveSegment* front = FrontSegment(owner_);
    // Without a segment there is nowhere to go, so the passage is dropped in whatever state it is.
    // This also clears the state that FinishTravel leaves behind.
    if (!front) {
        state = kNone;
        return;
    }
    Entity* source = front->hyperspaceSource;
    Entity* target = front->hyperspaceTarget;
    switch (state) {
    case kCharging: {
        // Asked again at each charging step, so a block that appears midway cancels the charge;
        // once in hyperspace it is no longer asked.
        if (IsJumpBlocked()) {
            StopCharging();
            state = kNone;
            return;
        }
        IShipPhysics* physics = owner_.GetIShipPhysics();
        if (physics) {
            IShipPhysics::State& request = physics->GetPhysicsState();
            request.SetFinished();
            Vector3 heading;
            if (target && target->GetISpatial())
                heading = GetEntityOffset(owner_, *target);
            // A zero offset means no target with a place, or one at the ship's own position; the
            // ship then keeps its present heading in the orbit plane.
            if (LengthSquared(heading) == 0.0f)
                heading = GetEntityForwardInOrbitPlane(owner_);
            // Written anew at each step, so the heading follows the target. The jump does not wait
            // for the turn: the charge alone decides below.
            request.SetFaceDirection(heading, kChargeHeadingTolerance);
        }
        chargeUpProgress += dt;
        // Worked out afresh at each step, so research or buffs that change during the charge count
        // at once.
        const float chargeTime = GetChargeUpTime();
        // With a charge time of 10 the effect comes on at a progress of 9.2 and the jump at 10.
        if (chargeTime <= chargeUpProgress + kTravelEffectLead)
            travelEffectOn = true;
        if (chargeTime <= chargeUpProgress) {
            // Set before Enter, so the galaxy's callback already finds the ship in hyperspace.
            state = kHyperspace;
            Enter(kJump, target);
        }
        break;
    }
    case kHyperspace: {
        CheckEnRoute(target);
        const IShipPhysics* physics = owner_.GetIShipPhysics();
        // Done refers to the go-to request that Enter gave; a ship without physics has nothing to
        // wait for and arrives at its first step here.
        if (!physics || physics->GetPhysicsState().IsDone()) {
            Arrive(kJump, target);
            // Cleared after Arrive but before the orders hear of it, so a new passage begun from
            // that call would not be overwritten.
            state = kNone;
            GetMoveOrders().OnArrivedFromHyperspace(owner_);
        }
        break;
    }
    // The requested state already counts as in hyperspace for IsOutOfHyperspace, so callbacks made
    // by Enter see the ship as gone.
    case kWormholeRequested:
        Enter(kWormholePassage, target);
        state = kWormhole;
        break;
    // Arrival follows at the update after entry, without waiting for the physics. What is recorded
    // as travelled is the far end linked to the source, and only if not yet listed.
    case kWormhole: {
        PlayerQueries* owner = GetOwnerQueries(owner_);
        const IOrbitBody* body = source ? source->GetIOrbitBody() : nullptr;
        Entity* connection = body ? body->GetWormholeConnection() : nullptr;
        if (owner && connection && !owner->HasTravelledWormhole(*connection))
            owner->AddTravelledWormhole(*connection);
        Arrive(kWormholePassage, target);
        state = kNone;
        GetMoveOrders().OnArrivedFromHyperspace(owner_);
        break;
    }
    default:
        // A state read from outside data that no step knows.
        state = kNone;
        break;
    }
}

void IHyperspace::Enter(int32_t kind, Entity* destination)
{
    chargeUpProgress = 0.0f;
    const Entity* from = GetEntityOrbitBody(&owner_);
    const Entity* to = GetEntityOrbitBody(destination);
    // The star lane mark needs two different orbit bodies that are both stars; a jump between
    // planets of one star does not set it.
    if (from && to && from != to && from->GetIStar() && to->GetIStar()) {
        if (PlayerQueries* owner = GetOwnerQueries(owner_))
            owner->SetHasTravelledStarLane();
    }
    // The destination's position is taken while the ship is still at its
    // orbit body, where the move queue reckons its exit.
    const MoveSegment* front = FrontSegment(owner_);
    const GalaxyPosition exit =
        front ? owner_.GetIMove()->GetDestinationPosition(*front, false) : owner_.GetISpatial()->GetBasis().position;
    // Told before the physics gets its goal; an entity that is no orbiter, or has no galaxy, skips
    // this notice.
    if (owner_.GetIOrbiter() && owner_.galaxy)
        owner_.galaxy->OnEnterHyperspace(owner_, destination);
    if (kind == kJump) {
        travelEffectOn = true;
        chargeUpEffectOn = false;
        if (to)
            PostAllyBackUpEnRoute(owner_, *to);
    }
    // The exit was read before the galaxy's callback and is used after it. UpdateHyperspace waits
    // for this request to be done.
    if (IShipPhysics* physics = owner_.GetIShipPhysics())
        physics->GetPhysicsState().SetGoTo(exit);
}

void IHyperspace::Arrive(int32_t kind, Entity* destination)
{
    // Reset here so that the next jump makes its own en-route check.
    enRouteMessageSent = false;
    Entity* arrivedAt = GetEntityOrbitBody(destination);
    // Needs spawnType as it was during the jump, so it must run before the reset at the end.
    if (kind == kJump && arrivedAt)
        PostArrivalMessage(owner_, spawnType, *arrivedAt);
    if (owner_.GetIOrbiter() && owner_.galaxy)
        owner_.galaxy->OnExitHyperspace(owner_, destination);
    // Seen only: the race's exit flash and sound where a view sees it.
    PlayHyperspaceExitEffect(owner_);
    const PlayerQueries* owner = GetOwnerQueries(owner_);
    if (owner && IsSensorShip(owner_)) {
        Entity* body = GetEntityOrbitBody(destination);
        RecordDetection(body, OwnerIndexOf(owner_));
        for (const EntityList* shared : {&owner->GetSharedSightInsideTerritory(),
                                         &owner->GetSharedSightOutsideTerritory()}) {
            for (Entity* player : *shared) {
                const PlayerQueries* sharer = GetPlayerQueries(player);
                // The lists may name the owner, whose detection is already recorded above; entries
                // that are no player are passed over.
                if (sharer && sharer->GetPlayerIndex() != OwnerIndexOf(owner_))
                    RecordDetection(body, sharer->GetPlayerIndex());
            }
        }
    }
    if (kind == kJump) {
        travelEffectOn = false;
        chargeUpEffectOn = false;
    }
    // Only the fleet beacon mark ends with the arrival; other spawn types stay set.
    if (spawnType == kFleetBeaconSpawn)
        spawnType = -1;
}

void IHyperspace::CheckEnRoute(const Entity* destination)
{
    const Entity* body = GetEntityOrbitBody(destination);
    // The flag holds once the check returns true; until then the check is repeated at each step in
    // hyperspace.
    if (!enRouteMessageSent && body)
        enRouteMessageSent = CheckHostileEnRoute(owner_, *body);
}

void IHyperspace::FinishTravel(Entity* destination)
{
    if (state == kCharging)
        StopCharging();
    if (state == kHyperspace) {
        // A last chance for the message when travel is cut short. It must precede Arrive, which
        // clears the flag; afterwards the flag could stay set and silence the next jump.
        CheckEnRoute(destination);
        Arrive(kJump, destination);
        GetMoveOrders().OnArrivedFromHyperspace(owner_);
    }
    if (state == kWormhole) {
        Arrive(kWormholePassage, destination);
        GetMoveOrders().OnArrivedFromHyperspace(owner_);
    }
}

float IHyperspace::GetChargeUpTime() const
{
    const PlayerQueries* owner = GetOwnerQueries(owner_);
    const float base = owner ? owner->GetHyperspaceFigures().baseHyperspaceChargeUpTime : 0.0f;
    const float research =
        ModifierFactor(OwnerResearchFloat(owner_, ResearchFloatModifier::HyperspaceChargeUpRateAdjustment));
    const float buffs = ModifierFactor(GetMotionBuffModifier(owner_, MotionBuffModifier::HyperspaceChargeUpRate));
    // The rates divide the base time but not the offset: base 10, factors 1.25 and 1 and an offset
    // of -0.5 give 8 - 0.5 = 7.5. Without an owner the base is 0 and the offset stands alone, cut
    // off at 0 when negative.
    const float time = base / (research * buffs) + randomJumpTimeOffset;
    return time < 0.0f ? 0.0f : time;
}

void IHyperspace::DrawHyperspaceDebugText(DebugTextRender::StringList& lines) const
{
    static constexpr const char16_t* kStateNames[] = {u"None", u"Charging", u"Hyperspace", u"", u"Wormhole"};
    // The state can come from a saved game, so it is checked before it indexes the names.
    const char16_t* name = state >= kNone && state <= kWormhole ? kStateNames[state] : u"";
    DebugTextRender::Print(lines, u"HyperState: %s", name);
    DebugTextRender::Print(lines, u"HyperChargeUpProg: %.2f", chargeUpProgress);
    DebugTextRender::Print(lines, u"Charged: %d", IsCharged() ? 1 : 0);
    DebugTextRender::Print(lines, u"");
}

bool IHyperspace::IsJumpBlocked() const
{
    // An entity outside a galaxy is judged by its buffs alone.
    return (owner_.galaxy && owner_.galaxy->IsHyperspaceDisabled()) || IsBuffPhaseJumpDisabled(owner_);
}

// --- Queries -------------------------------------------------------------------

int32_t GetHyperspaceState(const Entity& entity)
{
    const IHyperspace* hyperspace = entity.GetIHyperspace();
    return hyperspace ? hyperspace->state : IHyperspace::kNone;
}

bool IsInHyperspaceState(const Entity& entity)
{
    return GetHyperspaceState(entity) != IHyperspace::kNone;
}

bool IsOutOfHyperspace(const Entity& entity)
{
    const int32_t state = GetHyperspaceState(entity);
    return state == IHyperspace::kNone || state == IHyperspace::kCharging;
}

bool IsTravellingShip(const Entity& entity)
{
    // A ship busy building a module stays, once module constructors are
    // built.
    return entity.GetIHyperspace() && !entity.GetISquad() && CanEntityMove(entity);
}

bool CanEnterWormhole(const Entity& entity, const Entity& orbitBody)
{
    const IOrbitBody* body = orbitBody.GetIOrbitBody();
    if (!entity.GetIHyperspace() || !body || GetEntityOrbitBody(&entity) != &orbitBody)
        return false;
    if (!body->GetOrbitBodyDefinition().isWormhole || !body->GetWormholeConnection())
        return false;
    const float reach = orbitBody.GetISpatial()->GetRadius() + 2.0f * entity.GetISpatial()->GetRadius();
    // With a body radius of 500 and a ship radius of 20 the reach is 540, and a distance of
    // exactly 540 is too far. Written as a negated less-than, the test also refuses a distance
    // that is not a number.
    if (!(GetEntityDistance(entity, orbitBody, false) < reach))
        return false;
    if (!OwnerHasResearch(entity, ResearchBoolModifier::AllowWormHoleTravel))
        return false;
    // Only the galaxy's switch counts here; buffs that forbid jumps are not asked, just as
    // BeginHyperspace does not ask them for a passage.
    return !(entity.galaxy && entity.galaxy->IsHyperspaceDisabled());
}

namespace {

// bodyOf() gives the entity's orbit body, asked only where it is needed.
template <class BodyOf>
Entity* KnownOrbitBody(const Entity& entity, const Entity& viewer, bool reveal, BodyOf bodyOf)
{
    // An orbit body is its own answer, whoever looks; the cast only fits the non-const return
    // type.
    if (entity.GetIOrbitBody())
        return const_cast<Entity*>(&entity);
    const IMove* move = entity.GetIMove();
    const MoveSegment* jump = move ? move->GetFirstHyperspaceSegment() : nullptr;
    // A ship still charging, or one without a jump segment, is judged by where it is, with no
    // secrecy applied.
    if (IsOutOfHyperspace(entity) || !jump)
        return bodyOf();
    Entity* destination = jump->target;
    const int32_t owner = OwnerIndexOf(entity);
    const int32_t viewerOwner = OwnerIndexOf(viewer);
    // An entity or viewer without a player has nothing to hide or be hidden from.
    if (reveal || owner == -1 || viewerOwner == -1 || owner == viewerOwner)
        return destination;
    const PlayerQueries* queries = GetOwnerQueries(entity);
    if (queries && queries->HasMutualExternalVision(viewerOwner))
        return destination;
    // A viewer without shared vision learns the destination only when it is the viewer's own orbit
    // body; otherwise the answer is null.
    return destination == GetEntityOrbitBody(&viewer) ? destination : nullptr;
}

} // namespace

Entity* GetKnownOrbitBody(const Entity& entity, const Entity& viewer, bool reveal)
{
    // Passed as a callable so that the walk up the parents is made only on the path that needs it.
    return KnownOrbitBody(entity, viewer, reveal, [&entity] { return GetEntityOrbitBody(&entity); });
}

Entity* GetKnownOrbitBody(const Entity& entity, const Entity& viewer, bool reveal, Entity* entityBody)
{
    return KnownOrbitBody(entity, viewer, reveal, [entityBody] { return entityBody; });
}

Entity* GetKnownOrbitBodyOfOrder(const Entity& entity, const Entity& viewer)
{
    const Entity* target = GetMoveOrders().GetFrontOrderTarget(entity);
    // Without a front order target the entity itself is looked up.
    return GetKnownOrbitBody(target ? *target : entity, viewer, false);
}

bool IsTravellingAway(const Entity& entity, const Entity& mover)
{
    // An unknown destination is null, so it counts as away while the mover is at a body; when both
    // are null the answer is false.
    return GetKnownOrbitBody(entity, mover, false) != GetEntityOrbitBody(&mover);
}

bool IsJumpingInto(const Entity& a, const Entity& b, GalaxyPosition* out)
{
    const IMove* move = b.GetIMove();
    const MoveSegment* jump = move ? move->GetFirstHyperspaceSegment() : nullptr;
    const Entity* here = GetEntityOrbitBody(&a);
    // The hyperspace state is not asked, so a jump that is queued or still charging counts
    // already. The jump's target may be anything at the body, since its orbit body is what is
    // compared.
    if (!jump || !here || GetEntityOrbitBody(jump->target) != here || GetEntityOrbitBody(&b) == here ||
        GetMoveOrders().GetFormationLeader(b) == &a)
        return false;
    if (out)
        *out = move->GetDestinationPosition(*jump, false);
    return true;
}

bool IsOrderedInto(const Entity& b, GalaxyPosition* out, const Entity& a)
{
    MoveOrdersCallback& orders = GetMoveOrders();
    const Entity* target = orders.GetFrontOrderTarget(b);
    const Entity* here = GetEntityOrbitBody(&a);
    // The order's target must be the orbit body itself; a target merely located there does not
    // count, unlike in IsJumpingInto.
    if (!target || !here || target != here || GetEntityOrbitBody(&b) == here || orders.GetFormationLeader(b) == &a)
        return false;
    // The render facet's placement stands for the position once it is
    // built.
    if (out && b.GetISpatial())
        *out = b.GetISpatial()->GetBasis().position;
    return true;
}

bool AreBothOrbitBodiesExplored(const Entity& a, const Entity& mover, const Entity& b)
{
    const int32_t player = OwnerIndexOf(mover);
    const IOrbitBody* first = a.GetIOrbitBody();
    const IOrbitBody* second = b.GetIOrbitBody();
    // Exploration is kept per player, so a mover without one, or an argument that is no orbit
    // body, gives false.
    if (player == -1 || !GetEntityPlayer(mover) || !first || !second)
        return false;
    return first->Knowledge().IsExploredBy(player) && second->Knowledge().IsExploredBy(player);
}

} // namespace Tarv
