/*
 * Steers a fighter by turning its squad's front order into goals for its ship physics. Each fast
 * step runs the fighter's own moves, refreshes its weapon targets, selects one routine and updates
 * it. The routines share no state with each other; they meet through the squad's order queue, the
 * fighter's docked and launch flags, and the physics goal, where the latest call sets the course.
 * Goals are worked out anew from the current places of target, leader or carrier, so they follow
 * things that move.
 */
#include "facets/squads/FighterRoutines.h"

#include "archive/Archive.h"
#include "entity/model/Entity.h"
#include "facets/combat/IAttacker.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/orders/IOrder.h"
#include "facets/movement/OrderKind.h"
#include "facets/squads/IFighter.h"
#include "facets/squads/ISquad.h"
#include "facets/squads/ISquadOwner.h"
#include "facets/movement/SpatialQueries.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"

namespace Tarv {

namespace {

// Faster than this, a carrier is caught up with from behind.
constexpr float kFastCarrierSpeed = 250.0f;
// Leaders form up within 5 x 2 x their stopping distance.
constexpr float kLeaderFormUpFactor = 10.0f;
// The other fighters within this of their place.
constexpr float kWingmanFormUpDistance = 1.0f;
// One degree in radians.
constexpr float kFacingTolerance = 0.017453292f;
// A dogfighter keeps within 10 degrees of its target's facing.
constexpr float kDogfightCone = 0.17453294f;

const GalaxyPosition& FighterPlace(const Entity& entity)
{
    return entity.GetISpatial()->GetBasis().position;
}

float FighterDistanceTo(const Entity& fighter, const GalaxyPosition& point)
{
    return Vector3Length(FighterPlace(fighter).GetOffsetTo(point));
}

// The ship-physics distance a fighter counts as arrived within.
float FighterStoppingDistance(const Entity& fighter)
{
    const IShipPhysics* physics = fighter.GetIShipPhysics();
    return physics ? physics->GetArrivalTolerance() : 0.0f;
}

float CarrierSpeed(const Entity& carrier)
{
    const IRigidBody* body = carrier.GetIRigidBody();
    return body ? Vector3Length(body->LinearVelocity()) : 0.0f;
}

// How near the launch point counts as there: 2 x 2 x the stopping distance
// plus half the carrier's speed.
float HangarTolerance(const Entity& fighter, const Entity& carrier)
{
    // A fast carrier widens the tolerance, since its launch point moves on between steps. A
    // stopping distance of 5 and a carrier speed of 100 give 20 + 50 = 70.
    return 4.0f * FighterStoppingDistance(fighter) + 0.5f * CarrierSpeed(carrier);
}

void FlyFighterTo(Entity& fighter, const GalaxyPosition& point)
{
    if (IShipPhysics* physics = fighter.GetIShipPhysics())
        physics->GetPhysicsState().SetGoTo(point);
}

void TurnFighterTo(Entity& fighter, const Vector3& direction)
{
    if (IShipPhysics* physics = fighter.GetIShipPhysics())
        physics->GetPhysicsState().SetFaceDirection(direction, kFacingTolerance);
}

void StopFighter(Entity& fighter)
{
    if (IShipPhysics* physics = fighter.GetIShipPhysics())
        physics->GetPhysicsState().SetFinished();
}

Vector3 FacingOf(const Entity& entity)
{
    return entity.GetISpatial()->GetBasis().orientation.Row(2);
}

// Leadership is asked of the squad each time and not kept, so it can pass to another fighter as
// members dock and launch.
bool IsSquadLeader(const Entity& fighter)
{
    const ISquad* squad = GetFighterSquad(&fighter);
    return squad && squad->GetFirstUndockedFighter() == &fighter;
}

// The squad's launch order is carried out once its leader is out.
void ResumeSquadOrders(const Entity& fighter)
{
    const ISquad* squad = GetFighterSquad(&fighter);
    IOrder* orders = squad ? squad->SquadEntity().GetIOrder() : nullptr;
    // Only a launch order in front is popped. The launch routine may call this on several steps
    // and again as it stops, and without the test a later call would throw away the order that
    // follows.
    if (orders && orders->GetCurrentOrderKind() == OrderKind::kLaunch)
        orders->PopFrontOrder();
}

bool CarrierAllowsLaunch(const Entity& fighter)
{
    const Entity* carrier = GetFighterCarrier(&fighter);
    const ISquadOwner* hangar = carrier ? carrier->GetISquadOwner() : nullptr;
    // A fighter without a carrier, or whose carrier owns no squads, has nobody to hold it back and
    // may launch.
    return !hangar || hangar->CanLaunchSquads(false);
}

bool IsAutomaticSquadOrder(int32_t kind)
{
    // A launch order counts as automatic too, while having no order at all does not.
    return kind == OrderKind::kAttackAuto || kind == OrderKind::kBombAuto || kind == OrderKind::kMoveArbitraryAuto ||
           kind == OrderKind::kUseTargetAbilityAuto || kind == OrderKind::kAutoDock || kind == OrderKind::kLaunch;
}

// The squad's order, or none.
int32_t SquadOrderKind(const Entity& fighter)
{
    const ISquad* squad = GetFighterSquad(&fighter);
    const IOrder* orders = squad ? squad->SquadEntity().GetIOrder() : nullptr;
    return orders ? orders->GetCurrentOrderKind() : OrderKind::kNone;
}

// The distance the fighter needs to stop from its speed: its speed times
// the time to stop, plus half its deceleration times that time squared.
float FighterBrakingDistance(const Entity& fighter)
{
    const IShipPhysics* physics = fighter.GetIShipPhysics();
    const IRigidBody* body = fighter.GetIRigidBody();
    const float deceleration = physics ? physics->GetMaxDecelerationLinear() : 0.0f;
    // Without a body or any deceleration the distance is 0, which also keeps the division below
    // from a zero divisor. An approach then turns into a run only when the surface distance is
    // down to 0.
    if (!body || deceleration <= 0.0f)
        return 0.0f;
    const float speed = Vector3Length(body->LinearVelocity());
    const float time = speed / deceleration;
    return speed * time + 0.5f * deceleration * time * time;
}

// The draws come from a stream shared through the core, so adding, skipping or reordering one
// changes the numbers that its later users get.
RandomStream& FighterDraws()
{
    return GetCore().SynchronisedRandom();
}

} // namespace

// --- Routines with a state ---------------------------------------------------------

// --- Attack -----------------------------------------------------------------------

void FighterStrikeRoutine::OnStart()
{
    state = 0;
    Update(0.0f);
}

void FighterStrikeRoutine::OnStop()
{
    StopFighter(owner_);
}

void FighterStrikeRoutine::Update(float)
{
    IAttacker* attacker = owner_.GetIAttacker();
    Entity* target = attacker ? attacker->GetCurrentTarget() : nullptr;
    if (!target || !target->GetISpatial()) {
        Stop();
        return;
    }
    const Entity* carrier = GetFighterCarrier(&owner_);
    const IAttacker* carrierAttacker = carrier ? carrier->GetIAttacker() : nullptr;
    // Under an automatic order a carrier set to attack nothing holds its fighters: they only turn
    // and neither advance nor refresh their targets here. An explicit attack order passes this
    // test and is flown whatever the carrier's setting.
    if (IsAutomaticSquadOrder(SquadOrderKind(owner_)) && carrierAttacker &&
        carrierAttacker->autoAttackRange == AutoAttackRangeType::None) {
        TurnFighterTo(owner_, NormalizedVector3(FighterPlace(*target).GetOffsetTo(FighterPlace(owner_))));
        return;
    }
    // Step reads the attacker and the target's spatial facet without checking them; the tests
    // above make sure of both.
    Step(*target);
    attacker->UpdateAutoAttackTargets();
}

void FighterStrikeRoutine::Step(Entity& target)
{
    const bool dogfight = target.GetIFighter() != nullptr;
    // The target can change kind during an attack, so the state moves to its twin and keeps its
    // phase: a strafing run, 1, becomes a dogfight, 3, when the new target is a fighter, and 3
    // goes back to 1 for a larger one.
    if (dogfight && (state == 0 || state == 1))
        state += 2;
    else if (!dogfight && (state == 2 || state == 3))
        state -= 2;
    const float surface = GetEntityDistance(owner_, target, true);
    const float braking = FighterBrakingDistance(owner_);
    const float range = owner_.GetIAttacker()->GetAttackRange();
    const GalaxyBasis& basis = target.GetISpatial()->GetBasis();
    const float radius = target.GetISpatial()->GetRadius();
    switch (state) {
    case 0:
        // A step that changes state sets no new goal. The fighter flies on toward the last one
        // until the next step acts on the new state.
        if (surface <= braking)
            state = 1;
        else
            FlyFighterTo(owner_, basis.position);
        break;
    case 1:
        if (surface > range) {
            state = 0;
        } else {
            // Through and out the far side of the target.
            const Vector3 away = NormalizedVector3(basis.position.GetOffsetTo(FighterPlace(owner_)));
            // The goal lies the radius plus the range from the target's centre, 250 for a radius
            // of 50 and a range of 200. The run lasts until the surface distance exceeds the
            // range, and then the approach begins again.
            FlyFighterTo(owner_, basis.position.Offset(away * (radius + range)));
        }
        break;
    case 2:
        if (surface <= braking) {
            state = 3;
        } else {
            const IRigidBody* body = target.GetIRigidBody();
            Vector3 heading = NormalizedVector3(body ? body->LinearVelocity() : Vector3());
            // A target at rest has no direction of travel, so its facing stands in as the axis of
            // the cone.
            if (LengthSquared(heading) == 0.0f)
                heading = basis.orientation.Row(2);
            const Vector3 around = FighterDraws().GetRandomDirectionInCone(heading, 2.0f * kPi) * (4.0f * radius);
            // The point is drawn afresh each step, so the path wavers. With a radius of 10 and a
            // range of 200 it is 40 from the target in the drawn direction, shifted 50 against the
            // target's facing.
            FlyFighterTo(owner_, basis.position.Offset(around + basis.orientation.Row(2) * (-0.25f * range)));
        }
        break;
    case 3:
        if (surface > 0.5f * range) {
            state = 2;
        } else {
            const Vector3 ahead = FighterDraws().GetRandomDirectionInCone(basis.orientation.Row(2), kDogfightCone);
            // Half the range ahead of the target, 100 for a range of 200. The same half is the
            // limit above at which the fighter falls back to closing in.
            FlyFighterTo(owner_, basis.position.Offset(ahead * (0.5f * range)));
        }
        break;
    default:
        // A state outside 0 to 3, such as the initial -1 or one from a save, costs one step
        // without a goal and then starts from the approach.
        state = 0;
        break;
    }
}

// --- Dock -----------------------------------------------------------------------

void FighterDockRoutine::OnStart()
{
    state = 0;
    Update(0.0f);
}

void FighterDockRoutine::Update(float)
{
    IFighter* facet = owner_.GetIFighter();
    Entity* carrier = GetFighterCarrier(&owner_);
    if (!facet || facet->IsDocked() || !carrier) {
        Stop();
        return;
    }
    GalaxyBasis launch;
    // Without a launch point of its own the fighter docks at the carrier's centre. The carrier
    // must have a spatial facet, which is read here unchecked.
    if (!facet->GetLaunchBasis(launch))
        launch = carrier->GetISpatial()->GetBasis();
    const float tolerance = HangarTolerance(owner_, *carrier);
    if (state == 0) {
        // The first goal is the carrier's radius out from the launch point along its facing, so
        // that the fighter lines up outside before it goes in.
        const GalaxyPosition goal =
            launch.position.Offset(launch.orientation.Row(2) * carrier->GetISpatial()->GetRadius());
        if (FighterDistanceTo(owner_, goal) < tolerance || CarrierSpeed(*carrier) > kFastCarrierSpeed)
            state = 1;
        else
            FlyFighterTo(owner_, goal);
    }
    // This is a separate test and not an else, so a fighter that has just reached the outer point
    // begins its final approach in the same step.
    if (state != 1)
        return;
    if (FighterDistanceTo(owner_, launch.position) > tolerance) {
        FlyFighterTo(owner_, launch.position);
        return;
    }
    facet->SetDocked(true);
    StopFighter(owner_);
    // The speed is cleared as well as the goal, so that the docked fighter has no velocity left
    // over from its approach.
    if (IRigidBody* body = owner_.GetIRigidBody())
        body->SetLinearVelocity({});
    Stop();
}

// --- Form up --------------------------------------------------------------------

void FighterFormUpRoutine::Update(float)
{
    const IFighter* facet = owner_.GetIFighter();
    const ISquad* squad = GetFighterSquad(&owner_);
    Entity* leader = squad ? squad->GetFirstUndockedFighter() : nullptr;
    // FastUpdate starts a finished form-up again while it stays selected, so a squad without a
    // leader is looked at again each step.
    if (!facet || !leader) {
        Stop();
        return;
    }
    if (leader != &owner_) {
        // The offset is added as it stands and not turned by the leader's facing, so the formation
        // keeps its orientation when the leader turns.
        const GalaxyPosition place = FighterPlace(*leader).Offset(facet->formationOffset);
        if (FighterDistanceTo(owner_, place) > kWingmanFormUpDistance)
            FlyFighterTo(owner_, place);
        else
            TurnFighterTo(owner_, FacingOf(*leader));
        return;
    }
    const Entity* carrier = GetFighterCarrier(&owner_);
    if (!carrier) {
        StopFighter(owner_);
        return;
    }
    const GalaxyPosition place = FighterPlace(*carrier).Offset(facet->GetLaunchOffset());
    if (FighterDistanceTo(owner_, place) > kLeaderFormUpFactor * FighterStoppingDistance(owner_))
        FlyFighterTo(owner_, place);
    else
        TurnFighterTo(owner_, FacingOf(*carrier));
}

void FighterFormUpRoutine::OnStop()
{
    if (IsSquadLeader(owner_))
        ResumeSquadOrders(owner_);
    StopFighter(owner_);
}

// --- Launch ---------------------------------------------------------------------

void FighterLaunchRoutine::OnStart()
{
    IFighter* facet = owner_.GetIFighter();
    if (!facet || !facet->Launch())
        Stop();
}

void FighterLaunchRoutine::Update(float)
{
    const IFighter* facet = owner_.GetIFighter();
    const Entity* carrier = GetFighterCarrier(&owner_);
    GalaxyBasis launch;
    const IShipPhysics* physics = owner_.GetIShipPhysics();
    // Being farther from the launch point than the tolerance is the normal end: the fighter has
    // cleared the hangar. GetLaunchBasis fills the launch basis earlier in the same condition, so
    // the distance test must stay after it.
    if (!facet || !carrier || !physics || !facet->GetLaunchBasis(launch) || physics->GetPhysicsState().IsDone() ||
        FighterDistanceTo(owner_, launch.position) > HangarTolerance(owner_, *carrier)) {
        Stop();
        return;
    }
    FlyFighterTo(owner_, FighterPlace(*carrier).Offset(facet->GetLaunchOffset()));
    // The leader frees the squad's next order while still flying out. Select keeps each fighter on
    // this routine until it is done, so the new order does not cut the launch short.
    if (IsSquadLeader(owner_))
        ResumeSquadOrders(owner_);
}

void FighterLaunchRoutine::OnStop()
{
    if (IsSquadLeader(owner_))
        ResumeSquadOrders(owner_);
    StopFighter(owner_);
}

// --- Move -----------------------------------------------------------------------

void FighterMoveRoutine::Update(float)
{
    const ISquad* squad = GetFighterSquad(&owner_);
    const IMove* squadMove = squad ? squad->SquadEntity().GetIMove() : nullptr;
    const IFighter* facet = owner_.GetIFighter();
    // An empty queue halts the fighter but does not end the routine, so it flies on as soon as the
    // squad has a move again. Front below needs a queue that is not empty.
    if (!squadMove || squadMove->IsEmpty() || !facet) {
        StopFighter(owner_);
        return;
    }
    const GalaxyPosition goal =
        squadMove->GetDestinationPosition(squadMove->Segments().Front(), false).Offset(facet->GetFormationOffset());
    if (FighterDistanceTo(owner_, goal) > FighterStoppingDistance(owner_)) {
        FlyFighterTo(owner_, goal);
        return;
    }
    // At its place the fighter faces out from the squad's orbit body.
    const Entity* body = GetEntityOrbitBody(&squad->SquadEntity());
    if (body && body->GetISpatial())
        TurnFighterTo(owner_, NormalizedVector3(goal.GetOffsetTo(FighterPlace(*body))));
}

void FighterMoveRoutine::OnStop()
{
    StopFighter(owner_);
}

// --- The set --------------------------------------------------------------------

Routine* FighterRoutineSet::At(int32_t index)
{
    switch (index) {
    case kAttack: return &attack;
    case kDock: return &dock;
    case kFormUp: return &formUp;
    case kLaunch: return &launch;
    case kMove: return &move;
    default: return nullptr;
    }
}

// The tests run in order of precedence: docking beats everything, then a docked fighter launches
// or waits, then a launch under way is finished, and only then does the squad's order count. The
// call also changes noOrderSinceLaunch, so it is more than a query.
int32_t FighterRoutineSet::Select(IFighter& facet)
{
    const ISquad* squad = GetFighterSquad(&fighter_);
    const IOrder* orders = squad ? squad->SquadEntity().GetIOrder() : nullptr;
    const int32_t kind = orders ? orders->GetCurrentOrderKind() : OrderKind::kNone;
    if (kind == OrderKind::kDock || kind == OrderKind::kAutoDock)
        return kDock;
    if (facet.IsDocked())
        return CarrierAllowsLaunch(fighter_) ? kLaunch : kNone;
    if (!launch.IsDone() && CarrierAllowsLaunch(fighter_)) {
        facet.noOrderSinceLaunch = true;
        return kLaunch;
    }
    switch (kind) {
    case OrderKind::kAttack:
    case OrderKind::kMoveTolerance:
    case OrderKind::kMoveArbitrary:
    case OrderKind::kUseTargetAbility:
        // Explicit orders clear the flag and automatic ones leave it. After an automatic attack
        // the fighter goes back to forming up, while after an explicit one it has no routine once
        // order and target are gone.
        facet.noOrderSinceLaunch = false;
        break;
    default:
        break;
    }
    if (kind == OrderKind::kAttack || kind == OrderKind::kAttackAuto)
        return kAttack;
    if (kind == OrderKind::kMoveTolerance || kind == OrderKind::kMoveArbitrary ||
        kind == OrderKind::kMoveArbitraryAuto || kind == OrderKind::kUseTargetAbility ||
        kind == OrderKind::kUseTargetAbilityAuto)
        return kMove;
    // Reached with no order or one not handled above, such as kBombAuto: a shared target is still
    // attacked.
    const IAttacker* attacker = fighter_.GetIAttacker();
    if (attacker && attacker->GetCurrentTarget())
        return kAttack;
    return squad && facet.noOrderSinceLaunch ? kFormUp : kNone;
}

void FighterRoutineSet::FastUpdate()
{
    if (IMove* move = fighter_.GetIMove())
        move->Update();
    // Its weapons keep to the target it shares with its squad.
    IAttacker* attacker = fighter_.GetIAttacker();
    if (attacker && fighter_.GetIWeaponOwner() && attacker->GetCurrentTarget())
        attacker->UpdateAutoAttackTargets();
    IFighter* facet = fighter_.GetIFighter();
    // Moves and weapons above are served even for a fighter without a squad; only the routines
    // need one.
    if (!facet || !GetFighterSquad(&fighter_))
        return;
    const int32_t selected = Select(*facet);
    if (selected != current_) {
        current_ = selected;
        if (Routine* routine = At(current_)) {
            // The newly selected routine may be unfinished from its last use, so it is stopped
            // before it starts. The routine being left gets no Stop here.
            routine->Stop();
            routine->Start();
        }
    } else if ((current_ == kFormUp || current_ == kAttack) && At(current_)->IsDone()) {
        // These two end when a leader or target is missing and are tried again each step. A
        // finished dock or launch stays finished while it is selected, so a docked fighter does
        // not dock again.
        At(current_)->Start();
    }
    Routine* routine = At(current_);
    if (routine && !routine->IsDone())
        routine->Update(0.0f);
}

template <class Fields>
void FighterRoutineSet::ArchiveState(Fields& fields)
{
    // Reading, writing and summing all pass through here, so they keep one field order. The loop
    // relies on the indices running from kAttack to kMove without a gap, as At gives null for
    // others.
    for (int32_t index = kAttack; index <= kMove; ++index) {
        Routine& routine = *At(index);
        ArchiveSelfArchivedPart(fields, {}, routine, [&routine] { return routine.CheckSum(); });
    }
    fields(u"currentRoutine", current_);
    if constexpr (Fields::kReading) {
        // A saved index of 7 would name no routine and becomes kNone, after which the next
        // FastUpdate selects and starts one afresh.
        if (current_ < kNone || current_ > kMove)
            current_ = kNone;
    }
}

void FighterRoutineSet::Read(Archive& archive)
{
    FieldReader fields(archive);
    ArchiveState(fields);
}

void FighterRoutineSet::Write(Archive& archive)
{
    FieldWriter fields(archive);
    ArchiveState(fields);
}

int32_t FighterRoutineSet::CheckSum() const
{
    // ArchiveState also serves reading and so is not const; the cast lets the sum cover the same
    // fields as the save.
    return SumOfFields([this](SumFields& fields) { const_cast<FighterRoutineSet*>(this)->ArchiveState(fields); });
}

} // namespace Tarv
