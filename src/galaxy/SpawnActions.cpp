#include "galaxy/SpawnActions.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefName.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/buffs/BuffInstantAction.h"
#include "facets/buffs/BuffInstantActionContext.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/combat/IDamage.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IParent.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/production/IStarBase.h"
#include "facets/IPlayer.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/spawned/ICannonShell.h"
#include "facets/spawned/IEntryVehicle.h"
#include "facets/spawned/ISpaceMine.h"
#include "facets/squads/IFighter.h"
#include "facets/squads/ISquad.h"
#include "facets/squads/ISquadOwner.h"
#include "facets/units/IFrigate.h"
#include "foundation/Core.h"
#include "foundation/math/Matrix3.h"
#include "foundation/space/GalaxyBasis.h"
#include "foundation/space/GalaxyPositionOffset.h"
#include "galaxy/Galaxy.h"
#include "galaxy/SpaceMineAnswers.h"
#include "media/mesh/Mesh.h"
#include "media/scene/SceneEntityCallback.h"
#include "particles/effects/EffectSounds.h"
#include "player/race/IPlayerDef.h"
#include "player/PlayerFacet.h"
#include "player/PlayerStats.h"

#include <cmath>
#include <limits>

namespace Tarv {

namespace {

// No action makes more entities at once than this, whatever its table
// says; the pools and limits usually stop it long before.
constexpr int32_t kMostEntitiesPerAction = 1000;
// The spread of a mine's launch is given in degrees.
constexpr float kMineSpreadRadiansPerDegree = 0.0174533f;
// A mine's launch impulse is at least this share of the action's.
constexpr float kLeastMineImpulseShare = 0.2f;

RandomStream& SpawnRandom()
{
    return GetCore().SynchronisedRandom();
}

float SpawnLevelValue(const BuffLevelFloatTable& table, const BuffInstantActionContext& context)
{
    return table.GetValueForLevel(context.level);
}

// Where a new entity starts: its basis, the direction it is launched in,
// and the point's offset from the owner (for the sound).
struct SpawnPoint {
    GalaxyBasis basis;
    Vector3 direction;
    Vector3 offset;
};

// The owner's mesh point of the attach kind for the slot (modulo their
// number); null when it has none.
const Mesh::Point* FindAttachPoint(const Entity& owner, const BuffEffectAttachInfo& info, int32_t slot)
{
    const IBuffContainer* buffs = owner.GetIBuffContainer();
    const int32_t count = buffs ? buffs->GetAttachMeshPointCount(info) : 0;
    if (count <= 0)
        return nullptr;
    const int32_t index = buffs->GetAttachMeshPointIndex(info, slot % count);
    const Mesh* mesh = GetSceneEntities().GetMesh(owner);
    if (!mesh || index < 0 || index >= mesh->data.points.Count())
        return nullptr;
    return &mesh->data.points[index];
}

// The owner's ability-0 attach point of the slot (modulo their number), or
// its centre and forward axis without one.
SpawnPoint FindSpawnPoint(const Entity& owner, int32_t slot)
{
    SpawnPoint point;
    const ISpatial* spatial = owner.GetISpatial();
    if (!spatial)
        return point;
    const GalaxyBasis& basis = spatial->GetBasis();
    point.basis.AssignOrthonormalized(basis);
    point.direction = basis.orientation.Row(2);
    BuffEffectAttachInfo info;
    info.attachType = BuffEffectAttachType::Ability;
    info.abilityIndex = 0;
    const Mesh::Point* found = FindAttachPoint(owner, info, slot);
    if (!found)
        return point;
    const auto& meshPoint = *found;
    point.offset = RotateVector3(meshPoint.position, basis.orientation);
    point.basis.SetPosition(basis.position.Offset(point.offset));
    point.direction = RotateVector3(meshPoint.orientation.Row(2), basis.orientation);
    return point;
}

Entity* CreateSpawnIn(Entity& owner, const EntityDefName& name)
{
    if (!owner.galaxy || !name.IsSet())
        return nullptr;
    EntityDefName copy = name;
    return owner.galaxy->CreateEntity(copy);
}

// Set whatever the value: the action's entities are temporary.
void SetSpawnExpiry(Entity& entity, float seconds)
{
    if (IDamage* damage = entity.GetIDamage()) {
        damage->expiryTime = seconds;
        damage->expiryTimer.Start();
    }
}

void PlaceUnderOrbitBodyOf(Entity& entity, const Entity& owner)
{
    MoveEntityToParent(entity, GetEntityOrbitBody(&owner));
}

void PlaceSpawnAt(Entity& entity, const GalaxyBasis& basis)
{
    if (ISpatialModification* spatial = entity.GetISpatialModification())
        spatial->GetModifiableBasis().AssignOrthonormalized(basis);
}

void StopShipPhysics(Entity& entity)
{
    if (IShipPhysics* physics = entity.GetIShipPhysics())
        physics->GetPhysicsState().SetFinished();
}

// The source's velocities, through the new entity's own mass.
void TakeMomentumOf(Entity& entity, const Entity& source)
{
    const IRigidBody* from = source.GetIRigidBody();
    IRigidBody* body = entity.GetIRigidBody();
    if (!from || !body)
        return;
    body->SetLinearVelocity(from->LinearVelocity());
    body->SetAngularVelocity(from->AngularVelocity());
}

void PlaySpawnSound(const Entity& owner, const SoundID& sound, const Vector3& offset)
{
    if (!sound.name.View().empty())
        PlayEffectSoundAtEntity(owner, sound.name.View(), GalaxyPositionOffset(GalaxyPositionOffset::kGalaxySpace,
                                                                               offset));
}

void ApplyPostSpawnBuff(const BuffInstantAction& action, const BuffInstantActionContext& context, Entity& entity)
{
    IBuffContainer* buffs = entity.GetIBuffContainer();
    if (!buffs || !action.buffType.IsSet())
        return;
    EntityDefName name = action.buffType;
    buffs->ApplyBuff(name, context.firstSpawner, context.firstSpawnerPlayer, context.lastSpawner, nullptr,
                     context.level, 0.0f, 0.0f);
}

// Taken out of play as an ability consumes it: dead without its death
// sequence, on the dead list, its on-destroyed step with no attacker, and
// not counted as destroyed.
void ConsumeForSpawn(Entity& entity)
{
    IDamage* damage = entity.GetIDamage();
    if (damage && !damage->IsDying())
        damage->DestroyBy(nullptr, false);
}

// The galaxy the entity is in; null outside one.
Galaxy* SpawnGalaxyOf(const Entity& entity)
{
    return dynamic_cast<Galaxy*>(entity.galaxy);
}

void RunSpawnSensors(Entity& owner)
{
    if (Galaxy* galaxy = SpawnGalaxyOf(owner))
        galaxy->Sensors().Update();
}

// --- Frigates ---------------------------------------------------------------------

void SetDamageStateFrom(Entity& frigate, const Entity& owner)
{
    const IDamage* source = owner.GetIDamage();
    IDamage* damage = frigate.GetIDamage();
    if (!source || !damage)
        return;
    damage->hullPoints = damage->GetMaxHullPoints() * source->GetHullFraction();
    if (damage->hullPoints <= 0.0f)
        damage->Destroy();
    damage->shieldPoints = damage->GetMaxShieldPoints() * source->GetShieldFraction();
}

int32_t SpawnFrigates(const BuffInstantAction& action, const BuffInstantActionContext& context,
                      const EntityDefName& frigateName)
{
    Entity* owner = context.owner;
    const int32_t count = FlooredSpawnCount(SpawnLevelValue(action.count, context), kMostEntitiesPerAction);
    if (!owner || count <= 0)
        return 0;
    const int32_t player = GetEntityPlayerIndex(owner);
    int32_t made = 0;
    for (int32_t i = 0; i < count; ++i) {
        Entity* frigate = CreateSpawnIn(*owner, frigateName);
        if (!frigate)
            break;
        ++made;
        if (IFrigate* facet = frigate->GetIFrigate())
            facet->InitializeAtLevel(player, context.level);
        SetSpawnExpiry(*frigate, SpawnLevelValue(action.expiryTime, context));
        if (action.matchOwnerDamageState)
            SetDamageStateFrom(*frigate, *owner);
        PlaceUnderOrbitBodyOf(*frigate, *owner);
        const SpawnPoint point = FindSpawnPoint(*owner, 0);
        PlaceSpawnAt(*frigate, point.basis);
        StopShipPhysics(*frigate);
        TakeMomentumOf(*frigate, *owner);
        if (IRigidBody* body = frigate->GetIRigidBody())
            body->ApplyImpulse(point.direction * action.impulse);
        // A module constructor takes the planet it is born at once the
        // constructor's target planet is part of the frigate.
        PlaySpawnSound(*owner, action.spawnSound, point.offset);
        ApplyPostSpawnBuff(action, context, *frigate);
    }
    return made;
}

// --- Mines --------------------------------------------------------------------------

// A new mine of the action's type given to the player, temporary, at the
// owner's orbit body.
Entity* MakeMine(const BuffInstantAction& action, const BuffInstantActionContext& context, Entity& owner,
                 int32_t player)
{
    Entity* mine = CreateSpawnIn(owner, action.entityTypeToCreate);
    if (!mine)
        return nullptr;
    if (ISpaceMine* facet = mine->GetISpaceMine())
        facet->ChangeOwner(player);
    SetSpawnExpiry(*mine, SpawnLevelValue(action.expiryTime, context));
    PlaceUnderOrbitBodyOf(*mine, owner);
    return mine;
}

// The first spawner's player may lay one more at the owner's orbit body.
bool BelowMineLimit(const BuffInstantActionContext& context, const Entity& orbitBody)
{
    return context.firstSpawnerPlayer && MayLaySpaceMine(*context.firstSpawnerPlayer, orbitBody);
}

// Within the spread of the spawn direction, flat to the orbit body's
// plane.
Vector3 MineLaunchDirection(const BuffInstantAction& action, const Vector3& spawnDirection, const Entity& orbitBody)
{
    const float spread = action.angle.radians * kMineSpreadRadiansPerDegree;
    Vector3 direction = SpawnRandom().GetRandomDirectionInCone(spawnDirection, spread);
    if (const ISpatial* body = orbitBody.GetISpatial()) {
        const Vector3 up = body->GetBasis().orientation.Row(1);
        direction = direction - up * Dot(direction, up);
    }
    return NormalizedVector3(direction);
}

int32_t LaySpaceMines(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    Entity* owner = context.owner;
    Entity* body = owner ? GetEntityOrbitBody(owner) : nullptr;
    if (!body)
        return 0;
    const int32_t count = FlooredSpawnCount(SpawnLevelValue(action.count, context), kMostEntitiesPerAction);
    const int32_t player = GetEntityPlayerIndex(owner);
    int32_t made = 0;
    for (int32_t i = 0; i < count && BelowMineLimit(context, *body); ++i) {
        Entity* mine = MakeMine(action, context, *owner, player);
        if (!mine)
            break;
        ++made;
        const SpawnPoint point = FindSpawnPoint(*owner, i);
        PlaceSpawnAt(*mine, point.basis);
        const Vector3 direction = MineLaunchDirection(action, point.direction, *body);
        StopShipPhysics(*mine);
        TakeMomentumOf(*mine, *owner);
        const float least = kLeastMineImpulseShare * action.impulse;
        const float impulse = least + SpawnRandom().NextFloat() * (action.impulse - least);
        if (IRigidBody* rigid = mine->GetIRigidBody())
            rigid->ApplyImpulse(direction * impulse);
        PlaySpawnSound(*owner, action.spawnSound, point.offset);
        PlayerStats::RecordEntityBuilt(*mine);
    }
    return made;
}

int32_t ConvertSquadToMines(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    Entity* owner = context.owner;
    ISquad* squad = owner ? owner->GetISquad() : nullptr;
    Entity* body = squad ? GetEntityOrbitBody(owner) : nullptr;
    if (!body)
        return 0;
    const int32_t player = GetEntityPlayerIndex(owner);
    EntityList converted;
    for (Entity* fighter : squad->fighters) {
        if (!BelowMineLimit(context, *body))
            break;
        const IFighter* facet = fighter->GetIFighter();
        if (facet && facet->IsDocked())
            continue;
        Entity* mine = MakeMine(action, context, *owner, player);
        if (!mine)
            break;
        if (const ISpatial* spatial = fighter->GetISpatial())
            PlaceSpawnAt(*mine, spatial->GetBasis());
        StopShipPhysics(*mine);
        TakeMomentumOf(*mine, *fighter);
        PlayerStats::RecordEntityBuilt(*mine);
        converted.PushBack(fighter);
    }
    for (Entity* fighter : converted) {
        ConsumeForSpawn(*fighter);
        if (ISquad* holder = GetFighterSquad(fighter))
            holder->RemoveFighter(fighter, nullptr);
    }
    RunSpawnSensors(*owner);
    return converted.Count();
}

// --- Squads, star bases, shells, arrivals ------------------------------------------

ISquadOwner* SpawnHangarOf(Entity* owner)
{
    ISquadOwner* hangar = owner ? owner->GetISquadOwner() : nullptr;
    return hangar && hangar->HasHangar() ? hangar : nullptr;
}

int32_t MakeTemporarySquad(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    ISquadOwner* hangar = SpawnHangarOf(context.owner);
    if (!hangar)
        return 0;
    EntityDefName name = action.entityTypeToCreate;
    Entity* squad = hangar->CreateTemporarySquad(name, SpawnLevelValue(action.expiryTime, context));
    PlaySpawnSound(*context.owner, action.spawnSound, FindSpawnPoint(*context.owner, 0).offset);
    return squad ? 1 : 0;
}

// The fighters among the entities the galaxy took since the count.
int32_t FightersAddedSince(const Galaxy& galaxy, int32_t count)
{
    int32_t fighters = 0;
    int32_t index = 0;
    for (Entity* entity : galaxy.PendingAdds())
        fighters += index++ >= count && entity->GetIFighter() ? 1 : 0;
    return fighters;
}

int32_t MakeIllusionFighters(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    ISquadOwner* hangar = SpawnHangarOf(context.owner);
    Galaxy* galaxy = hangar ? SpawnGalaxyOf(*context.owner) : nullptr;
    if (!galaxy)
        return 0;
    // Truncated; a damaged table makes no more than an action may.
    const int32_t count = FlooredSpawnCount(SpawnLevelValue(action.fighterCount, context), kMostEntitiesPerAction);
    const int32_t before = galaxy->PendingAdds().Count();
    hangar->CreateIllusionFighters(count, SpawnLevelValue(action.expiryTime, context));
    return FightersAddedSince(*galaxy, before);
}

bool RaceBuildsStarBase(const Entity* player, const EntityDefName& name)
{
    const PlayerFacet* facet = GetPlayerFacet(player);
    const IPlayerDef* race = facet ? facet->Race() : nullptr;
    if (!race)
        return false;
    for (const EntityDefName& type : race->entities.starBaseInfo.names) {
        if (type.Equals(name))
            return true;
    }
    return false;
}

int32_t MakeStarBase(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    Entity* owner = context.owner;
    if (!owner || !RaceBuildsStarBase(context.firstSpawnerPlayer, action.entityTypeToCreate))
        return 0;
    Entity* starBase = CreateSpawnIn(*owner, action.entityTypeToCreate);
    if (!starBase)
        return 0;
    if (IStarBase* facet = starBase->GetIStarBase())
        facet->InitializeFromCreator(owner);
    ConsumeForSpawn(*owner);
    RunSpawnSensors(*owner);
    PlayerStats::RecordEntityBuilt(*starBase);
    return 1;
}

// The shell is made under the owner's orbit body and launched by the
// first spawner's player at the planet from the owner (its first ability-0
// point, with the owner's orientation).
int32_t MakeCannonShell(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    Entity* owner = context.owner;
    if (!owner || !context.target || !context.target->GetIPlanet())
        return 0;
    Entity* shell = CreateSpawnIn(*owner, action.entityTypeToCreate);
    ICannonShell* flight = shell ? shell->GetICannonShell() : nullptr;
    if (!flight)
        return 0;
    PlaceUnderOrbitBodyOf(*shell, *owner);
    flight->Launch(context.target, FindSpawnPoint(*owner, 0).basis, GetPlayerIndexOf(context.firstSpawnerPlayer));
    return 1;
}

// Cone around the planet-to-owner direction in which vehicles land.
constexpr float kEntryVehicleLandingCone = 0.959931f;

// Vehicles launched from the owner's first point of the launch attach kind
// (its centre, unturned, without one) toward random landing points on the
// target planet's side that faces the owner. The action's "travelTime" is
// read and kept, but the launch takes none: a vehicle descends as its own
// movement carries it.
int32_t LaunchEntryVehicles(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    Entity* owner = context.owner;
    Entity* planet = context.target;
    const IPlanet* surface = planet ? planet->GetIPlanet() : nullptr;
    if (!owner || !surface || !owner->GetISpatial() || !planet->GetISpatial())
        return 0;
    const int32_t count = FlooredSpawnCount(SpawnLevelValue(action.count, context), kMostEntitiesPerAction);
    const Mesh::Point* point = FindAttachPoint(*owner, action.effectInfo.effectAttachInfo, 0);
    const Vector3 offset = point ? point->position : Vector3{};
    const Matrix3 orientation = point ? point->orientation : IdentityMatrix3();
    EntityDefName name = action.entityTypeToCreate;
    int32_t made = 0;
    for (int32_t i = 0; i < count; ++i) {
        const Vector3 towardOwner =
            owner->GetISpatial()->GetBasis().position.GetOffsetTo(planet->GetISpatial()->GetBasis().position);
        const GalaxyPositionOffset landing = surface->GetRandomSurfaceOffset(towardOwner, kEntryVehicleLandingCone, false);
        if (!IEntryVehicle::Launch(name, *owner, offset, orientation, planet, landing))
            break;
        ++made;
    }
    return made;
}

// The first spawner's extractor of the resource on the asteroid, owned by
// that player, when the planet may build it there; null otherwise.
Entity* BuildExtractor(PlanetModules& modules, Entity& asteroid, ResourceType resource,
                       const BuffInstantActionContext& context)
{
    const IPlayer* player = context.firstSpawnerPlayer ? context.firstSpawnerPlayer->GetIPlayer() : nullptr;
    const EntityDefName* kind = player ? player->GetFirstModuleOfType(resource == ResourceType::Metal
                                                                          ? PlanetModuleRoleType::METALEXTRACTOR
                                                                          : PlanetModuleRoleType::CRYSTALEXTRACTOR)
                                       : nullptr;
    const ISpatial* place = asteroid.GetISpatial();
    if (!kind || !kind->IsSet() || !place)
        return nullptr;
    EntityDefName name = *kind;
    if (modules.GetCanBuildModuleStatus(name, false, false, false, false, &asteroid) != CanBuildModuleStatus::CanBuild)
        return nullptr;
    // Status checked, the module is made as every buff makes one: forced,
    // whoever owns the planet, with its extras.
    Entity* module = modules.CreateModule(place->GetBasis().position, &asteroid, name, true, true, true, false);
    if (IPlayerOwned* owned = module ? module->GetIPlayerOwned() : nullptr)
        owned->SetPlayerIndex(GetPlayerIndexOf(context.firstSpawnerPlayer), false);
    return module;
}

// Extractors on the owner planet's free asteroids: each draws metal or
// crystal and takes the other kind when no asteroid of the drawn one is
// free.
int32_t BuildExtractorsAtPlanet(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    IPlanet* planet = context.owner ? context.owner->GetIPlanet() : nullptr;
    PlanetFeatures* features = planet ? planet->GetFeatures() : nullptr;
    if (!features)
        return 0;
    const int32_t count = FlooredSpawnCount(SpawnLevelValue(action.count, context), kMostEntitiesPerAction);
    int32_t made = 0;
    for (int32_t i = 0; i < count; ++i) {
        ResourceType resource = SpawnRandom().NextFloat() > 0.5f ? ResourceType::Metal : ResourceType::Crystal;
        Entity* asteroid = features->resources.FindFreeAsteroid(resource);
        if (!asteroid) {
            resource = resource == ResourceType::Metal ? ResourceType::Crystal : ResourceType::Metal;
            asteroid = features->resources.FindFreeAsteroid(resource);
        }
        if (asteroid && BuildExtractor(features->modules, *asteroid, resource, context))
            ++made;
    }
    return made;
}

int32_t SpawnArrivingShips(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    Entity* owner = context.owner;
    Entity* body = owner ? GetEntityOrbitBody(owner) : nullptr;
    Galaxy* galaxy = owner ? SpawnGalaxyOf(*owner) : nullptr;
    if (!body || !galaxy || context.level < 0 || context.level >= action.spawnShips.Count())
        return 0;
    galaxy->SpawnShips(action.spawnShips[context.level], static_cast<int32_t>(action.spawnShipsHyperspaceSpawnType),
                       GetPlayerIndexOf(context.firstSpawnerPlayer), *body, 1.0f,
                       action.spawnShipsArrivalDelayTime);
    return 1;
}

} // namespace

int32_t FlooredSpawnCount(float value, int32_t ceiling)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= static_cast<float>(ceiling))
        return ceiling;
    return static_cast<int32_t>(std::floor(value));
}

bool IsSpawnAction(BuffInstantActionType type)
{
    using enum BuffInstantActionType;
    switch (type) {
    case ConvertSquadMembersToMines:
    case CreateClonedFrigate:
    case CreateFrigate:
    case CreateFrigateAtTarget:
    case CreateSpaceMine:
    case CreateSquad:
    case CreateStarBase:
    case CreateIllusionFighters:
    case CreateCannonShell:
    case SpawnShipsAtPlanet:
    case ApplyBuffToTargetWithEntryVehicles:
    case ColonizePlanet:
    case SpawnResourceExtractors:
        return true;
    default:
        return false;
    }
}

int32_t PerformSpawnAction(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    using enum BuffInstantActionType;
    switch (action.actionType) {
    case ConvertSquadMembersToMines: return ConvertSquadToMines(action, context);
    case CreateClonedFrigate:
        return context.owner ? SpawnFrigates(action, context, context.owner->definition->name) : 0;
    case CreateFrigate:
    case CreateFrigateAtTarget: return SpawnFrigates(action, context, action.entityTypeToCreate);
    case CreateSpaceMine: return LaySpaceMines(action, context);
    case CreateSquad: return MakeTemporarySquad(action, context);
    case CreateStarBase: return MakeStarBase(action, context);
    case CreateIllusionFighters: return MakeIllusionFighters(action, context);
    case CreateCannonShell: return MakeCannonShell(action, context);
    case SpawnShipsAtPlanet: return SpawnArrivingShips(action, context);
    case ApplyBuffToTargetWithEntryVehicles:
    case ColonizePlanet: return LaunchEntryVehicles(action, context);
    case SpawnResourceExtractors: return BuildExtractorsAtPlanet(action, context);
    default: return 0;
    }
}

} // namespace Tarv
