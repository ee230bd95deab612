/*
 * Keeps the active orbiters, the orbit bodies and the ships in hyperspace, and on its pass moves
 * the orbiters, turns the planets and updates culture. Entities come into and out of the lists as
 * they join and leave the galaxy, while entering and leaving hyperspace also keeps the parents'
 * children and the destinations' incoming ships in step. Of the three lists only the ships in
 * hyperspace are saved, and FinishLoad tidies them after reading. It also places newly spawned
 * ships around an anchor and orders them out of its gravity well.
 */
#include "galaxy/systems/OrbitSystem.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityLists.h"
#include "facets/EntityReferences.h"
#include "facets/constants/GameOptions.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IOrbiter.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/orders/IFormation.h"
#include "facets/orders/IOrder.h"
#include "facets/planets/IPlanetConnection.h"
#include "galaxy/systems/GalaxySystemHost.h"

#include <iterator>

namespace Tarv {

namespace {

// Planets turn once about their own up axis in six minutes.
constexpr float kSpinRate = 0.017453292f;

bool IsActiveOrbiter(const Entity& entity)
{
    const IOrbiter* orbiter = entity.GetIOrbiter();
    return orbiter && orbiter->IsOrbiterActive();
}

} // namespace

void OrbitSystem::RegisterEntity(Entity* entity)
{
    if (IsActiveOrbiter(*entity))
        orbiters_.PushBack(entity);
    if (entity->GetIOrbitBody())
        orbitBodies_.PushBack(entity);
}

void OrbitSystem::UnregisterEntity(Entity* entity)
{
    if (IsActiveOrbiter(*entity))
        orbiters_.Erase(entity);
    if (entity->GetIOrbitBody())
        orbitBodies_.Erase(entity);
    // The ship's destination is not at hand here, so every orbit body is asked to forget it;
    // testing the list first spares that walk for ships not in hyperspace.
    if (entity->GetIHyperspace() && hyperspace_.Contains(entity)) {
        hyperspace_.EraseValue(entity);
        for (Entity* body : orbitBodies_)
            body->GetIOrbitBody()->IncomingHyperspacers().EraseValue(entity);
    }
}

// For the journey the ship is no child of the parent it left and counts as incoming at its
// destination. A missing parent or destination only skips its own step.
void OrbitSystem::EnterHyperspace(Entity* ship, Entity* destination)
{
    hyperspace_.PushBack(ship);
    IChild* child = ship->GetIChild();
    Entity* parent = child ? child->GetParent() : nullptr;
    if (IParent* holder = parent ? parent->GetIParent() : nullptr)
        holder->RemoveChild(ship);
    if (IOrbitBody* body = destination ? destination->GetIOrbitBody() : nullptr)
        body->IncomingHyperspacers().PushBack(ship);
}

void OrbitSystem::ExitHyperspace(Entity* ship, Entity* destination)
{
    hyperspace_.EraseValue(ship);
    IChild* child = ship->GetIChild();
    Entity* parent = child ? child->GetParent() : nullptr;
    // A ship whose parent is already the destination is neither removed nor added again. With no
    // destination it still leaves its old parent, but gets no new one here.
    if (parent != destination) {
        if (IParent* holder = parent ? parent->GetIParent() : nullptr)
            holder->RemoveChild(ship);
        if (IParent* arrival = destination ? destination->GetIParent() : nullptr)
            arrival->AddChild(ship);
    }
    // Done whether or not the parent changed, so that an arrived ship does not go on counting as
    // incoming.
    if (IOrbitBody* body = destination ? destination->GetIOrbitBody() : nullptr)
        body->IncomingHyperspacers().EraseValue(ship);
}

void OrbitSystem::Update(float dt, const EntityList& planets, const EntityList& connections, int32_t cultureSpeed)
{
    for (Entity* entity : orbiters_)
        IOrbiter::Orbit(*entity, *entity->GetIOrbiter(), dt);
    for (Entity* planet : planets) {
        ISpatialModification* spatial = planet->GetISpatialModification();
        if (!spatial)
            continue;
        GalaxyBasis& basis = spatial->GetModifiableBasis();
        // The axis is the planet's own up row, so a tilted planet keeps its tilt as it turns. A
        // step of 0.5 s turns it by about 0.0087 radians, half a degree.
        MultiplyMatrix3InPlace(basis.orientation, AxisRotation(basis.orientation.Row(1), kSpinRate * dt));
        // Rounding errors would add up over many small turns and skew the axes, so they are
        // squared up after each one.
        OrthonormalizeBasis(basis.orientation);
    }
    culture_.Update(dt, orbitBodies_, connections, cultureSpeed);
}

void OrbitSystem::RefreshPlayerKnowledge()
{
    for (Entity* body : orbitBodies_)
        body->GetIOrbitBody()->Knowledge().RebuildAttackableLists();
}

int32_t OrbitSystem::GetHyperspaceChecksum() const
{
    return SumEntityIds(hyperspace_);
}

void OrbitSystem::FinishLoad(const EntityList& connections)
{
    EntityList seen;
    // The loop steps on by itself only for a ship it keeps, since Erase already gives the place
    // after the one removed.
    for (auto it = hyperspace_.Begin(); it != hyperspace_.End();) {
        Entity* ship = *it;
        // Null references, entities without the hyperspace facet and repeats go, the first of each
        // ship staying: A, null, A, B becomes A, B.
        if (!ship || !ship->GetIHyperspace() || seen.Contains(ship)) {
            it = hyperspace_.Erase(it);
            continue;
        }
        seen.PushBack(ship);
        ++it;
    }
    for (Entity* connection : connections)
        connection->GetIPlanetConnection()->ForgetStrayEnds(*connection);
    // Comes after the list is tidied, because the bodies are given that list to check their links
    // against.
    for (Entity* body : orbitBodies_)
        body->GetIOrbitBody()->DropStrayLinks(hyperspace_);
}

void OrbitSystem::Read(Archive& archive)
{
    // Emptied first, so that what is read replaces the list instead of adding to it.
    hyperspace_.Clear();
    EntityReferenceList(u"numShipsInHyperspace", hyperspace_).Read(archive);
}

void OrbitSystem::Write(Archive& archive)
{
    EntityReferenceList(u"numShipsInHyperspace", hyperspace_).Write(archive);
}

void OrbitSystem::PlaceSpawnedShips(const EntityList& ships, Entity& anchor, const Vector3& offset)
{
    if (ships.IsEmpty() || !anchor.GetISpatial())
        return;
    // When no leader is chosen the first ship leads, so the others have a basis to follow.
    Entity* leader = ChooseFormationLeader(ships);
    if (!leader)
        leader = ships.Front();
    const GalaxyBasis& anchorBasis = anchor.GetISpatial()->GetBasis();
    const GalaxyPosition start = anchorBasis.position.Offset(offset);
    // A leader that cannot be moved ends the placing here, before any ship is given an order.
    ISpatialModification* leaderSpatial = leader->GetISpatialModification();
    if (!leaderSpatial)
        return;
    GalaxyBasis& leaderBasis = leaderSpatial->GetModifiableBasis();
    // The leader stands at the offset from the anchor, set up from the anchor's up row and the
    // line from the anchor out to the start.
    leaderBasis.SetFromPositionAndDirection(start, anchorBasis.orientation.Row(1),
                                            anchorBasis.position.GetOffsetTo(start));
    // The leader's basis must be final by now, as the others are built from it. A formation member
    // then has its position replaced by that of its slot.
    for (Entity* ship : ships) {
        if (ship == leader || !ship->GetISpatialModification())
            continue;
        GalaxyBasis& basis = ship->GetISpatialModification()->GetModifiableBasis();
        basis.AssignOrthonormalized(leaderBasis);
        if (const IFormationMember* member = ship->GetIFormationMember())
            basis.position = member->GetFormationSlotPosition();
    }
    // A loop of its own, so orders go out only once the ships are placed; it includes the leader
    // and ships the loop above passed over.
    for (Entity* ship : ships) {
        if (IOrder* orders = ship->GetIOrder())
            orders->IssueExitGravityWellOrder(&anchor, &anchor);
    }
}

void OrbitSystem::RunPass(GalaxySystemHost& galaxy, GalaxyPass /*pass*/, int32_t /*frame*/)
{
    // The step covers the whole period, not one frame: 50 frames of 0.01 s make 0.5 s.
    Update(PassSeconds(kPeriod), galaxy.EntitiesOfType(EntityType::Planet),
           galaxy.EntitiesOfType(EntityType::PlanetConnection), galaxy.GetGameOptions().cultureSpeed);
}

void OrbitSystem::OnEntityAdded(GalaxySystemHost& /*galaxy*/, Entity& entity)
{
    RegisterEntity(&entity);
}

void OrbitSystem::OnEntityRemoved(GalaxySystemHost& /*galaxy*/, Entity& entity, bool /*fullRemoval*/)
{
    // A ship that has just died leaves the lists just as one removed for good does.
    UnregisterEntity(&entity);
}

} // namespace Tarv
