/*
 * Sends an entry vehicle from a launcher down to a point on a planet. Launch creates and places
 * the entity, then Start enters it in the planet's list of incoming vehicles and queues its move.
 * Update runs that move and takes the state from descending to landing to finished, where Land
 * shows the impact and gives the vehicle up. The impact point is kept as an offset from the planet
 * and worked out anew at each use, so it follows the planet's place and orientation.
 */
#include "facets/spawned/IEntryVehicle.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/EntityReferences.h"
#include "facets/movement/ICollidable.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IParent.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/spawned/IEntryVehicleDefinition.h"
#include "foundation/space/GalaxyBasis.h"
#include "foundation/space/GalaxyOrientation.h"
#include "particles/effects/AttachedEffect.h"
#include "particles/effects/EffectSounds.h"

namespace Tarv {

namespace {

// How deep in the band between the planet's mesh and its spatial radius
// the vehicle must be to land.
constexpr float kLandingDepth = 0.75f;
// An impact point this near the centre lands facing along the x axis.
constexpr float kNearCentre = 0.01f;

// The entity must have an ISpatial, which is not checked here; RadiusOf below takes one without
// and gives 0.
const GalaxyBasis& BasisOf(const Entity& entity)
{
    return entity.GetISpatial()->GetBasis();
}

float RadiusOf(const Entity& entity)
{
    const ISpatial* spatial = entity.GetISpatial();
    return spatial ? spatial->GetRadius() : 0.0f;
}

} // namespace

Entity* IEntryVehicle::Launch(EntityDefName& definitionName, Entity& launcher, const Vector3& launchOffset,
                              const Matrix3& launchOrientation, Entity* planet,
                              const GalaxyPositionOffset& impactPointOffset)
{
    EntityGalaxyCallback* galaxy = launcher.galaxy;
    Entity* vehicle = galaxy ? galaxy->CreateEntity(definitionName) : nullptr;
    IEntryVehicle* entry = vehicle ? vehicle->GetIEntryVehicle() : nullptr;
    // An entity made from a definition that is no entry vehicle is queued for removal, so that it
    // does not stay behind in the galaxy. The caller gets null, as it does when the launcher has
    // no galaxy.
    if (!entry) {
        if (vehicle)
            galaxy->QueueEntityRemoval(vehicle);
        return nullptr;
    }
    if (IShipPhysics* physics = vehicle->GetIShipPhysics())
        physics->GetPhysicsState().SetFinished();
    const IRigidBody* launcherBody = launcher.GetIRigidBody();
    // The vehicle sets out with the launcher's own velocity, not from rest.
    if (IRigidBody* body = vehicle->GetIRigidBody(); body && launcherBody)
        body->SetLinearVelocity(launcherBody->LinearVelocity());
    const ISpatial* launcherSpatial = launcher.GetISpatial();
    if (ISpatialModification* spatial = vehicle->GetISpatialModification(); spatial && launcherSpatial) {
        const GalaxyBasis& from = launcherSpatial->GetBasis();
        // The launch orientation is combined with the launcher's, but the launch offset is turned
        // by the launcher's orientation alone.
        Matrix3 turned = from.orientation;
        MultiplyMatrix3InPlace(turned, launchOrientation);
        const GalaxyPosition place =
            GalaxyPositionOffset(GalaxyPositionOffset::kLocalSpace, launchOffset).Apply(from.position, from.orientation);
        spatial->GetModifiableBasis().AssignOrthonormalized(GalaxyBasis(turned, place));
    }
    if (planet)
        MoveEntityToParent(*vehicle, planet);
    // Must come before Start, which queues the descent; clearing afterwards would drop that move
    // and Update would take the empty queue for an arrival.
    if (IMove* move = vehicle->GetIMove())
        move->ClearMoves();
    entry->Start(planet, impactPointOffset, &launcher);
    return vehicle;
}

Entity* IEntryVehicle::GetTargetPlanet() const
{
    return PlanetInSpaceOrNull(targetPlanet_);
}

void IEntryVehicle::ForgetStrayTarget()
{
    targetPlanet_ = GetTargetPlanet();
}

GalaxyPosition IEntryVehicle::GetImpactPoint() const
{
    // With no planet to aim at, the vehicle's own place stands in, or a default position if it has
    // none.
    const Entity* planet = GetTargetPlanet();
    if (!planet)
        return owner_.GetISpatial() ? BasisOf(owner_).position : GalaxyPosition();
    const GalaxyBasis& basis = BasisOf(*planet);
    return impactPointOffset_.Apply(basis.position, basis.orientation);
}

void IEntryVehicle::Start(Entity* planet, const GalaxyPositionOffset& impactPointOffset, Entity* launcher)
{
    ApplyMesh();
    targetPlanet_ = planet;
    impactPointOffset_ = impactPointOffset;
    entryState_ = kDescending;
    Entity* target = GetTargetPlanet();
    if (IPlanet* arrivals = target ? target->GetIPlanet() : nullptr) {
        // A second Start for the same planet must not list the vehicle twice.
        if (!arrivals->incomingEntryVehicles.Contains(&owner_))
            arrivals->incomingEntryVehicles.PushBack(&owner_);
    }
    // The goal is passed as an offset from the planet, with the planet as its reference.
    if (IMove* move = owner_.GetIMove(); move && target)
        move->QueueGoToOffset(GetImpactPoint().GetOffsetTo(BasisOf(*target).position), target);
    ApplyOwnerColor(launcher);
    PlayEffectSoundAtEntity(owner_, definition_.launchSoundID.name.View(),
                            GalaxyPositionOffset(GalaxyPositionOffset::kLocalSpace, {}));
}

void IEntryVehicle::Update()
{
    // The move comes first, so the depth below is measured at the new place. It also runs for a
    // vehicle that has already finished.
    if (IMove* move = owner_.GetIMove())
        move->Update();
    Entity* planet = GetTargetPlanet();
    if (entryState_ == kFinished)
        return;
    // A vehicle that has lost its planet, or has no place, cannot measure its depth and ends its
    // flight at once.
    if (!planet || !owner_.GetISpatial()) {
        Land(planet);
        return;
    }
    const float planetMeshRadius = planet->GetIPlanet()->GetMeshRadius();
    if (entryState_ == kDescending) {
        // The gap between the planet's mesh and the vehicle's near side: the distance of the
        // centres less both radii.
        const float depth = Vector3Length(BasisOf(*planet).position.GetOffsetTo(BasisOf(owner_).position)) -
                            planetMeshRadius - RadiusOf(owner_);
        // With a planet radius of 1000 and a mesh radius of 800 the band is 200 wide and the limit
        // 150, so a vehicle of radius 10 starts landing at 960 or less from the centre.
        if (kLandingDepth * (RadiusOf(*planet) - planetMeshRadius) >= depth)
            entryState_ = kLanding;
    }
    // Tested on its own, not as an else, so a vehicle that has just begun landing can land in the
    // same update. It waits for the move queue to run empty; without an IMove there is nothing to
    // wait for.
    if (entryState_ == kLanding) {
        const IMove* move = owner_.GetIMove();
        if (!move || move->IsEmpty())
            Land(planet);
    }
}

void IEntryVehicle::Land(Entity* planet)
{
    // The effect is attached to the planet, so it is left out when the planet is missing or about
    // to be removed.
    const bool planetGoing = !planet || (planet->galaxy && planet->galaxy->IsEntityPendingRemoval(planet));
    if (definition_.hasSurfaceImpactEffect && definition_.surfaceImpactEffectName.Get() && !planetGoing) {
        const Vector3 impact = GetImpactPoint().GetOffsetTo(BasisOf(*planet).position);
        // An impact within 0.01 of the centre has no dependable direction to normalize, so the x
        // axis is taken.
        const Vector3 outward =
            Vector3Length(impact) <= kNearCentre ? Vector3{1.0f, 0.0f, 0.0f} : NormalizedVector3(impact);
        AttachedEffectSpawn spawn;
        InitAttachedEffectParams(
            spawn, GalaxyPositionOffset(GalaxyPositionOffset::kGalaxySpace, impact),
            AttachedEffect::kOneShot, &definition_.surfaceImpactEffectName, planet,
            GalaxyOrientation::ConstructFromDirection(GalaxyOrientation::kAbsoluteSpace, outward),
            definition_.surfaceImpactSoundID.name.View());
        AttachedEffect::CreateWeaponCriticalEffect(0.0f, nullptr, spawn);
    }
    // The vehicle's removal is queued here only when there is no planet. Otherwise it is handed to
    // the planet's RemoveIncomingEntryVehicle, the counterpart of the entry made in Start.
    if (IPlanet* arrivals = planet ? planet->GetIPlanet() : nullptr)
        arrivals->RemoveIncomingEntryVehicle(&owner_);
    else if (owner_.galaxy && !owner_.galaxy->IsEntityPendingRemoval(&owner_))
        owner_.galaxy->QueueEntityRemoval(&owner_);
    // From here on Update returns before it can call Land again.
    entryState_ = kFinished;
}

void IEntryVehicle::ForgetPlanet(const Entity* planet)
{
    // A vehicle still in flight then finds no target at its next Update, and Land queues its
    // removal.
    if (targetPlanet_ == planet)
        targetPlanet_ = nullptr;
}

template <class Fields>
void IEntryVehicle::ArchiveState(Fields& fields)
{
    // The checksum takes the target only while it is a planet in space.
    if constexpr (Fields::kSumming)
        fields.SumTerm(u"TargetPlanet", [this] { return EntityIdOrZero(GetTargetPlanet()); });
    else
        ArchiveNestedEntityReference(fields, u"TargetPlanet", targetPlanet_);
    fields(u"ImpactPointOffset", impactPointOffset_);
    fields(u"EntryState", entryState_);
    if constexpr (Fields::kReading) {
        // Update acts on just these two states, so a loaded value that is neither is taken as
        // finished.
        if (entryState_ != kDescending && entryState_ != kLanding)
            entryState_ = kFinished;
    }
}

TARV_SUMMED_STATE(IEntryVehicle)

} // namespace Tarv
