#include "galaxy/Galaxy.h"
#include "galaxy/GalaxyBuffActions.h"

#include "archive/CountedArrayField.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityLists.h"
#include "entity/model/EntityUIDMap.h"
#include "entitytypes/system/EntityPool.h"
#include "entitytypes/system/EntitySystem.h"
#include "facets/IArchive.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/production/IShipBuilder.h"
#include "facets/IPlayer.h"
#include "facets/ICheckSum.h"
#include "facets/IPlayerOwned.h"
#include "facets/IRelease.h"
#include "facets/IScuttle.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IAntiMatterPool.h"
#include "facets/buffs/IBuff.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IBombPlanet.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IWeapon.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/orders/IFleet.h"
#include "facets/orders/IFormation.h"
#include "facets/orders/IMission.h"
#include "facets/orders/IOrder.h"
#include "facets/SpawnShips.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/TradeCombatQueries.h"
#include "facets/planets/IResourceAsteroid.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/presentation/IMovingSound.h"
#include "facets/spawned/ICannonShell.h"
#include "facets/spawned/IEntryVehicle.h"
#include "facets/squads/IFighter.h"
#include "facets/squads/ISquad.h"
#include "facets/squads/ISquadOwner.h"
#include "facets/trade/ICargoShip.h"
#include "facets/trade/IRefinery.h"
#include "facets/trade/ITradePort.h"
#include "facets/units/IModuleConstructor.h"
#include "files/OpenedFile.h"
#include "foundation/CheckSum.h"
#include "foundation/ErrorReport.h"
#include "foundation/GameClock.h"
#include "galaxy/GalaxyLoadRepairs.h"
#include "galaxy/GalaxyWalks.h"
#include "galaxy/systems/PipCloudLinks.h"
#include "galaxy/systems/RenderBases.h"
#include "galaxy/ShipSpawner.h"
#include "galaxy/systems/SpaceMineSystem.h"
#include "galaxy/StarBaseCultureSources.h"
#include "galaxy/systems/StarBaseSystem.h"
#include "media/scene/SkyboxRenderer.h"
#include "media/sound/MusicSystem.h"
#include "particles/effects/EffectSystem.h"
#include "player/PlayerBuffLink.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/RetreatSearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>

namespace Tarv {

namespace {

constexpr std::u16string_view kSavedEntityCountLabel = u"entityCount";
constexpr std::u16string_view kEntityDefNameLabel = u"entityDefName";
constexpr std::u16string_view kSavedEntityIdLabel = u"entityID";
constexpr std::u16string_view kNextEntityIdLabel = u"nextEntityID";

// The types Clear removes first, in this order: what is spawned and what
// moves before what it stands at.
constexpr std::array kClearOrder = {
    EntityType::SpaceMine,   EntityType::CannonShell, EntityType::Debris,           EntityType::CapitalShip,
    EntityType::Frigate,     EntityType::StarBase,    EntityType::Squad,            EntityType::Fighter,
    EntityType::PlanetConnection, EntityType::ResourceAsteroid, EntityType::Planet, EntityType::Star};

void PushIf(bool condition, IndexedEntityList& list, Entity* entity)
{
    if (condition)
        list.PushBack(entity);
}

// Fresh records of every player for the body, holding what is at it.
// An entity that leaves for good is let go by its fleet and formation; a
// fleet or a formation that leaves lets go of its members.
void LeaveGroupsOnRemoval(Entity& entity)
{
    if (IFleet* fleet = GetMemberFleet(entity))
        fleet->RemoveMember(&entity, true);
    if (IFormation* formation = GetMemberFormation(entity))
        formation->RemoveMember(&entity, true);
    if (IFleet* fleet = entity.GetIFleet())
        fleet->RemoveAllMembers(false);
    if (IFormation* formation = entity.GetIFormation())
        formation->RemoveAllMembers(false);
}

// What each kind of holder names, from which a load builds the look-ups of
// who names what. An attacker names itself too: it forgets everything as it
// leaves.
constexpr auto kAttackerNames = [](Entity& holder, auto note) {
    const IAttacker& attacker = *holder.GetIAttacker();
    note(&holder);
    note(attacker.userTarget);
    note(attacker.aiTarget);
    note(attacker.tauntTarget);
    for (const EntityList& bank : attacker.BankTargets()) {
        for (const Entity* target : bank)
            note(target);
    }
};
constexpr auto kMoverNames = [](Entity& holder, auto note) {
    for (const MoveSegment& segment : holder.GetIMove()->Segments()) {
        note(segment.target);
        note(segment.collisionTarget);
    }
};
constexpr auto kOrderNames = [](Entity& holder, auto note) {
    const IOrder* order = holder.GetIOrder();
    if (!order)
        return;
    for (const OrderSegment& segment : order->Segments())
        note(segment.target);
    note(order->GetPreAutoActionTarget());
};
constexpr auto kBuffHolderNames = [](Entity& holder, auto note) {
    for (const Entity* buff : holder.GetIBuffContainer()->Buffs()) {
        if (const IBuff* facet = buff ? buff->GetIBuff() : nullptr) {
            note(facet->firstSpawner);
            note(facet->lastSpawner);
            note(facet->target);
        }
    }
};

// Whether the holders of each kind are told when the entity leaves.
bool AttackersForget(const Entity& entity)
{
    return IsAttackableKind(entity);
}
bool BuffHoldersForget(const Entity& entity)
{
    return IsBuffNamedKind(entity);
}

void KnowPlayersAt(Entity& body)
{
    OrbitBodyKnowledgeCallback& knowledge = body.GetIOrbitBody()->Knowledge();
    knowledge.SetPlayers();
    if (const IParent* parent = body.GetIParent()) {
        for (Entity* child : parent->Children())
            knowledge.AddEntity(child);
    }
}

} // namespace

Galaxy::Galaxy(EntityPool& pool)
    : pool_(pool), market_(GetGameplayConstants().marketDef, playerSystem_), systems_(*this),
      pirateRaidSystem_(*this, GetGameplayConstants().pirateRaidDef), playerSystem_(*this, *this)
{
    InstallRetreatSearch();
    InstallPlayerBuffLink();
    InstallGalaxyBuffActions();
    InstallStarBaseCultureSources();
    // The skybox chosen by name is saved with the galaxy but held by the
    // renderer: a new galaxy starts as Clear leaves one, not with the
    // choice of the galaxy before it.
    GetSkyboxRenderer().SelectByName(u"");
}

Galaxy::~Galaxy()
{
    // What leaves now leaves a stopped galaxy: nobody chooses new targets.
    isSimulating_ = false;
    FlushPendingAdds();
    FlushPendingRemovals();
    RemoveTheDead();
    for (int32_t type = 0; type < kEntityTypeCount; ++type)
        RemoveAllOfType(static_cast<EntityType>(type));
}

// --- Entities joining and leaving -------------------------------------------

Entity* Galaxy::CreateEntity(EntityDefName& name)
{
    // The last id is never handed out: a loaded entity may hold it, and two
    // entities of one id would leave the look-up naming one that is gone.
    if (!isLoading_ && nextEntityID_ == std::numeric_limits<int32_t>::max()) {
        ReportError(u"Galaxy: every entity id is taken; '%s' is not made\n", name.View());
        return nullptr;
    }
    Entity* entity = pool_.CreateEntity(name);
    if (!entity)
        return nullptr;
    ++entity->definition->createdCount;
    pendingAdds_.PushBack(entity);
    if (!isLoading_) {
        entity->galaxy = this;
        entity->id = nextEntityID_++;
        // A load brings a fleet's or orbit body's clouds with its state.
        CreateOwnedPipClouds(*this, *entity);
    }
    return entity;
}

void Galaxy::QueueEntityRemoval(Entity* entity)
{
    if (entity && pendingRemovalSet_.Insert(entity))
        pendingRemovals_.PushBack(entity);
}

bool Galaxy::IsEntityPendingRemoval(const Entity* entity) const
{
    return pendingRemovalSet_.Contains(entity);
}

Entity* Galaxy::FindEntityByID(int32_t id) const
{
    Entity* found = idIndex_.Find(id);
    return found && IsEntityPendingRemoval(found) ? nullptr : found;
}

void Galaxy::FlushPendingAdds()
{
    for (Entity* entity : pendingAdds_)
        RegisterEntity(entity);
    pendingAdds_.Clear();
    firstUnjoinedId_ = isLoading_ ? 0 : nextEntityID_;
    // Buff containers merge the buffs queued on them meanwhile here.
    for (Entity* owner : queuedBuffContainerList_) {
        if (IBuffContainer* container = owner->GetIBuffContainer())
            container->MergeNewBuffs();
    }
    queuedBuffContainerList_.Clear();
}

void Galaxy::QueueNewBuffs(Entity& owner)
{
    queuedBuffContainerList_.PushBack(&owner);
}

void Galaxy::OnEntityPhasedOut(Entity& entity)
{
    for (Entity* attacker : attackerList_)
        attacker->GetIAttacker()->RemoveTargetReferences(&entity);
    for (Entity* mover : moverList_)
        mover->GetIMove()->StopFollowing(&entity);
    const PlayerSystem& players = Players();
    for (int32_t index = 0; index < players.GetPlayerCount(); ++index) {
        if (PlayerFacet* player = GetPlayerFacet(players.GetPlayer(index)))
            player->ai.missionList.OnTargetRemoved(entity);
    }
}

void Galaxy::FlushPendingRemovals()
{
    while (!pendingRemovals_.IsEmpty()) {
        // Entities queued while this walks the list are reached too. Release
        // hooks, which may queue more, run after an entity is unregistered.
        const auto unregister = [this](Entity* entity) {
            entityLists_[TypeIndex(entity->definition->entityType)].Erase(entity);
            idIndex_.Remove(entity);
            UnregisterEntity(entity, true);
            if (IRelease* release = entity->GetIRelease())
                release->Release();
        };
        const bool batch = BeginRemovalBatch(pendingRemovals_);
        EntityList::Iterator last = pendingRemovals_.End();
        for (auto it = pendingRemovals_.Begin(); it != pendingRemovals_.End(); ++it) {
            unregister(*it);
            last = it;
        }
        if (batch) {
            EndRemovalBatch(true);
            // What the batch's end queued leaves in this round too.
            for (auto it = std::next(last); it != pendingRemovals_.End(); ++it)
                unregister(*it);
        }
        EntityList released;
        released.Swap(pendingRemovals_);
        for (Entity* entity : released)
            pendingRemovalSet_.Erase(entity);
        for (Entity* entity : released) {
            if (observer_)
                observer_->OnEntityReleased(*entity);
            for (EntityForgetCallback* callback : forgetCallbacks_)
                callback->ForgetEntity(*entity);
            DropFromNamedByIndexes(entity);
            pool_.DestroyEntity(entity);
            // An entity its own release queued again is not released twice.
            if (pendingRemovalSet_.Erase(entity))
                pendingRemovals_.EraseValue(entity);
        }
    }
}

bool Galaxy::BeginRemovalBatch(const EntityList& entities)
{
    if (inRemovalBatch_)
        return false;
    removalBatch_.Clear();
    for (Entity* entity : entities)
        removalBatch_.PushBack(entity);
    inRemovalBatch_ = true;
    return true;
}

void Galaxy::EndRemovalBatch(bool fullRemoval)
{
    if (fullRemoval) {
        // Only what the walks of each leaving would have reached, and only
        // for the kinds some leaving entity is walked for.
        bool attacked = false;
        bool spatial = false;
        bool buffed = false;
        for (const Entity* entity : removalBatch_) {
            attacked = attacked || AttackersForget(*entity);
            spatial = spatial || entity->GetISpatial();
            buffed = buffed || BuffHoldersForget(*entity);
        }
        if (attacked) {
            attackersNaming_.ForEachHolderOfBatch(removalBatch_, [](Entity& holder, Entity& named) {
                if (AttackersForget(named))
                    holder.GetIAttacker()->RemoveTargetReferences(&named);
            });
        }
        if (spatial) {
            moversNaming_.ForEachHolderOfBatch(removalBatch_, [](Entity& holder, Entity& named) {
                if (named.GetISpatial())
                    holder.GetIMove()->RemoveSegmentsTargeting(&named);
            });
            ordersNaming_.ForEachHolderOfBatch(removalBatch_, [](Entity& holder, Entity& named) {
                if (named.GetISpatial())
                    holder.GetIOrder()->RemoveOrdersOnTarget(&named, -1);
            });
        }
        if (buffed) {
            buffsNaming_.ForEachHolderOfBatch(removalBatch_, [](Entity& holder, Entity& named) {
                if (BuffHoldersForget(named))
                    holder.GetIBuffContainer()->ForgetEntity(&named);
            });
        }
        Damage().ForgetBatchDealers(removalBatch_);
    }
    removalBatch_.Clear();
    inRemovalBatch_ = false;
}

void Galaxy::OnEntityNamed(EntityNamer kind, Entity& holder, const Entity* named)
{
    // A load's references are not resolved yet: its end builds the look-ups.
    if (isLoading_)
        return;
    switch (kind) {
    case EntityNamer::Attacker:
        attackersNaming_.Note(holder, named, firstUnjoinedId_);
        break;
    case EntityNamer::Mover:
        moversNaming_.Note(holder, named, firstUnjoinedId_);
        break;
    case EntityNamer::Order:
        ordersNaming_.Note(holder, named, firstUnjoinedId_);
        break;
    case EntityNamer::BuffHolder:
        buffsNaming_.Note(holder, named, firstUnjoinedId_);
        break;
    case EntityNamer::DamageTaker:
        Damage().NoteDealer(holder, named, firstUnjoinedId_);
        break;
    }
}

void Galaxy::RebuildNamedByIndexes()
{
    attackersNaming_.Rebuild(kAttackerNames);
    moversNaming_.Rebuild(kMoverNames);
    ordersNaming_.Rebuild(kOrderNames);
    buffsNaming_.Rebuild(kBuffHolderNames);
    Damage().RebuildDealers();
}

void Galaxy::DropFromNamedByIndexes(const Entity* entity)
{
    for (NamedByIndex* index : {&attackersNaming_, &moversNaming_, &ordersNaming_, &buffsNaming_})
        index->Drop(entity);
    Damage().DropDealer(entity);
}

void Galaxy::RemoveTheDead()
{
    // As at the next flush of a running galaxy. Their parents hold them in no
    // list, so a parent leaving would not take them along, and they would
    // follow their links to it after it had gone.
    for (const EntityList& entities : entityLists_) {
        for (Entity* entity : entities) {
            if (!IsEntityAlive(*entity))
                QueueEntityRemoval(entity);
        }
    }
    FlushPendingRemovals();
}

void Galaxy::RemoveAllOfType(EntityType type)
{
    for (Entity* entity : entityLists_[TypeIndex(type)])
        QueueEntityRemoval(entity);
    FlushPendingRemovals();
}

// --- Registration ------------------------------------------------------------

void Galaxy::RegisterEntity(Entity* entity)
{
    Entity& e = *entity;
    entityLists_[TypeIndex(e.definition->entityType)].PushBack(entity);
    idIndex_.Add(entity);
    const bool alive = IsEntityAlive(e);
    InitEntityRenderBasis(e);
    systems_.ForEach([this, &e](GalaxySystem& system) { system.OnEntityAdded(*this, e); });
    PushIf(e.GetIAttacker() && alive, attackerList_, entity);
    if (attackerList_.Contains(entity))
        attackersNaming_.Note(e, entity, firstUnjoinedId_);
    PushIf(e.GetIBuffContainer() && alive, buffContainerList_, entity);
    PushIf(e.GetIMove() && alive, moverList_, entity);
    PushIf(e.GetIOrder() && alive, orderList_, entity);
    PushIf(e.GetISpatial(), spatialList_, entity);
    renderBases_.Add(e);
    PushIf(e.GetIMovingSound() && alive, movingSoundList_, entity);
    if (IResourceAsteroid* asteroid = e.GetIResourceAsteroid())
        asteroid->ApplyMesh();
    // A body made in a running game knows the players from the start; a
    // loaded one has its records from its saved state.
    if (e.GetIOrbitBody() && !isLoading_)
        KnowPlayersAt(e);
}

void Galaxy::UnregisterEntity(Entity* entity, bool fullRemoval)
{
    Entity& e = *entity;
    playerSystem_.OnEntityRemoved(e, fullRemoval ? EntityRemovalKind::Removed : EntityRemovalKind::Died);
    GetEffectSystem().OnEntityRemoved(e, fullRemoval ? kEntityRemovedFromGalaxy : kEntityDied);
    // Missions let go of what leaves, and a mission leaving lets its ships go.
    ForEachGalaxyMission(*this, [&e](IMission& mission) { mission.OnEntityRemoved(e); });
    if (IMission* mission = e.GetIMission())
        mission->RemoveAllFromRoster();
    if (AttackersForget(e)) {
        attackersNaming_.ForEachHolder(
            entity, [entity](Entity& attacker) { attacker.GetIAttacker()->RemoveTargetReferences(entity); });
    }
    attackerList_.Erase(entity);
    // A weapon leaving for good is forgotten by its owner.
    if (const IWeapon* weapon = fullRemoval ? e.GetIWeapon() : nullptr) {
        Entity* owner = weapon->GetOwner();
        if (IWeaponOwner* weapons = owner ? owner->GetIWeaponOwner() : nullptr)
            weapons->ForgetWeapon(entity);
    }
    // A bomber's target is in its checksum: it must not outlive the planet.
    // What goes is on its way to no planet.
    if (fullRemoval) {
        for (Entity* planet : EntitiesOfType(EntityType::Planet))
            planet->GetIPlanet()->incomingEntryVehicles.EraseValue(entity);
    }
    // Entry vehicles checksum their target planet (the shells forget theirs
    // in their system).
    if (e.GetIPlanet()) {
        for (Entity* vehicle : EntitiesOfType(EntityType::EntryVehicle))
            vehicle->GetIEntryVehicle()->ForgetPlanet(entity);
    }
    // Dying bombers, off the list, keep theirs too; module constructors
    // sum theirs.
    if (e.GetIPlanet()) {
        ForEachGalaxyEntity(*this, [entity](Entity& other) {
            if (IBombPlanet* bomber = other.GetIBombPlanet(); bomber && bomber->target == entity)
                bomber->target = nullptr;
            if (IModuleConstructor* constructor = other.GetIModuleConstructor();
                constructor && constructor->targetPlanet == entity)
                constructor->targetPlanet = nullptr;
        });
    }
    if (fullRemoval) {
        UnregisterBuffs(e);
        ReleasePipCloudLinks(e, EntitiesOfType(EntityType::PipCloud));
    }
    if (IMove* move = e.GetIMove(); move && moverList_.Contains(entity)) {
        move->ClearMoves();
        moverList_.Erase(entity);
    }
    if (e.GetISpatial()) {
        moversNaming_.ForEachHolder(entity,
                                    [entity](Entity& mover) { mover.GetIMove()->RemoveSegmentsTargeting(entity); });
    }
    // The systems let go of it, each from its own lists.
    systems_.ForEach([this, &e, fullRemoval](GalaxySystem& system) { system.OnEntityRemoved(*this, e, fullRemoval); });
    // No rally point may name what has gone.
    if (fullRemoval && e.GetISpatial()) {
        for (const EntityType type : {EntityType::Planet, EntityType::Star}) {
            for (Entity* body : EntitiesOfType(type))
                body->GetIShipBuilder()->ClearRallyPointsTargeting(entity);
        }
    }
    ForEachPlanetFeatures(*this, [entity](PlanetFeatures& features) { features.OnEntityRemoved(entity); });
    if (PlanetFeatures* features = fullRemoval && e.GetIPlanet() ? e.GetIPlanet()->GetFeatures() : nullptr)
        features->bonuses.QueueRemovalOfBonuses();
    if (IOrder* order = e.GetIOrder(); order && orderList_.Contains(entity)) {
        order->ClearOrderQueue(false);
        orderList_.Erase(entity);
    }
    if (e.GetISpatial()) {
        ordersNaming_.ForEachHolder(
            entity, [entity](Entity& holder) { holder.GetIOrder()->RemoveOrdersOnTarget(entity, -1); });
    }
    if (fullRemoval)
        LeaveGroupsOnRemoval(e);
    if (fullRemoval) {
        spatialList_.Erase(entity);
        renderBases_.Remove(e);
    }
    if (movingSoundList_.Contains(entity)) {
        e.GetIMovingSound()->StopMovingSounds();
        movingSoundList_.Erase(entity);
    }
    pirateRaidSystem_.OnEntityRemoved(e);
    systems_.Get<CargoSystem>().OnEntityLeaving(e, fullRemoval);
    if (e.GetISquadOwner())
        systems_.Get<SquadSystem>().ForgetOwner(*this, e, fullRemoval);
    if (e.GetISpatial())
        pipCloudContainerSystem_.OnEntityRemoved(entity);
    // The node leaves too as a galaxy empties; nothing may name it after.
    if (fullRemoval && entity == pipCloudContainerSystem_.GetHyperspaceNode())
        pipCloudContainerSystem_.ForgetHyperspaceNode();
    if (IChild* child = e.GetIChild())
        child->OnRemovedFromGalaxy(fullRemoval ? IChild::Removal::Removed : IChild::Removal::Died);
    if (IParent* parent = fullRemoval ? e.GetIParent() : nullptr)
        parent->ReleaseChildren();
}

void Galaxy::UnregisterBuffs(Entity& entity)
{
    // A buff leaves its holder and an ability its slot; a holder leaves
    // with its queued merges; the buffs that name what leaves forget it.
    if (IBuff* buff = entity.GetIBuff()) {
        IBuffContainer* holder = buff->owner ? buff->owner->GetIBuffContainer() : nullptr;
        if (holder)
            holder->RemoveBuff(&entity);
    }
    if (IAbility* ability = entity.GetIAbility()) {
        IAbilityContainer* container = ability->owner ? ability->owner->GetIAbilityContainer() : nullptr;
        if (container)
            container->ForgetAbility(&entity);
    }
    buffContainerList_.Erase(&entity);
    queuedBuffContainerList_.EraseEvery(&entity);
    if (BuffHoldersForget(entity)) {
        buffsNaming_.ForEachHolder(
            &entity, [&entity](Entity& container) { container.GetIBuffContainer()->ForgetEntity(&entity); });
    }
    // An ability's target is checksummed: it must not outlive what it names.
    if (entity.GetISpatial()) {
        for (Entity* ability : EntitiesOfType(EntityType::Ability)) {
            if (ability->GetIAbility()->target == &entity)
                ability->GetIAbility()->target = nullptr;
        }
    }
}

void Galaxy::OnEntityOwnerChanged(Entity* entity, int32_t oldPlayerIndex)
{
    // The attackers and the planet modules' bookkeeping follow an owner
    // change here too as they join.
    if (!entity)
        return;
    playerSystem_.OnEntityOwnerChanged(*entity, oldPlayerIndex);
    // The body it is at files it under its new owner.
    const IChild* child = entity->GetIChild();
    Entity* parent = child ? child->GetParent() : nullptr;
    if (IOrbitBody* body = parent ? parent->GetIOrbitBody() : nullptr) {
        body->Knowledge().RemoveEntity(entity);
        body->Knowledge().AddEntity(entity);
    }
}

void Galaxy::RefreshPlayerEconomies()
{
    if (!isLoading_)
        playerSystem_.UpdatePlayers(0.0f);
}

// --- Players ---------------------------------------------------------------------

void Galaxy::KnowPlayers()
{
    for (Entity* body : Orbits().OrbitBodies())
        KnowPlayersAt(*body);
}

void Galaxy::SpawnShips(const SpawnShipsWithInternalFleetPoints& ships, int32_t spawnMode, int32_t playerIndex,
                        Entity& planet, float fleetPointsScale, float arrivalDelay)
{
    ShipSpawnRequest request;
    request.at = &planet;
    request.playerIndex = playerIndex;
    request.minPoints = ships.minFleetPoints;
    request.maxPoints = ships.maxFleetPoints;
    request.scale = fleetPointsScale;
    request.travelTime = arrivalDelay;
    request.hyperspaceSpawnType = static_cast<HyperspaceSpawnType>(spawnMode);
    ShipSpawner::Spawn(*this, ships, nullptr, request);
}

float Galaxy::GetMarketBuyPrice(int32_t resource, int32_t playerIndex) const
{
    const Market::ResourceState* state = market_.GetState(resource);
    return state ? state->GetBuyPrice(playerIndex) : 0.0f;
}

float Galaxy::GetMarketSellPrice(int32_t resource) const
{
    const Market::ResourceState* state = market_.GetState(resource);
    return state ? state->GetSellPrice() : 0.0f;
}

void Galaxy::OnPlayerRelationsChanged()
{
    Orbits().RefreshPlayerKnowledge();
    // The attackers drop the targets that are no longer hostile.
    for (Entity* attacker : attackerList_)
        attacker->GetIAttacker()->DropTargetsNoLongerHostile();
}

// --- Motion ------------------------------------------------------------------------

bool Galaxy::IsEverythingVisibleToLocalPlayer() const
{
    return systems_.Get<SensorSystem>().IsEverythingVisibleToLocalPlayer();
}

bool Galaxy::IsEntityVisibleToLocalPlayer(const Entity& entity) const
{
    return systems_.Get<SensorSystem>().IsEntityVisibleToLocalPlayer(entity);
}

int32_t Galaxy::FindOrbitBodyPath(EntityList* path, const OrbitBodyFindPathRequest& request)
{
    return pathFinder_.FindPath(path, request);
}

void Galaxy::OnEnterHyperspace(Entity& ship, Entity* destination)
{
    Orbits().EnterHyperspace(&ship, destination);
    if (IBuffContainer* buffs = ship.GetIBuffContainer())
        buffs->OnEnterHyperspace();
    if (ISquadOwner* hangar = ship.GetISquadOwner())
        hangar->DockAllSquads();
}

void Galaxy::OnExitHyperspace(Entity& ship, Entity* destination)
{
    Orbits().ExitHyperspace(&ship, destination);
    if (IBuffContainer* buffs = ship.GetIBuffContainer())
        buffs->OnExitHyperspace();
    if (ISquadOwner* hangar = ship.GetISquadOwner())
        hangar->RelaunchAutoDockedSquads();
}

// --- Life cycle ----------------------------------------------------------------

void Galaxy::Start()
{
    isSimulating_ = true;
    isActive_ = true;
    // The effect system and its pools are made before the first tick, not
    // at the first death in it.
    GetEffectSystem();
    GetMusicSystem().OnGalaxyStarted();
    pirateRaidSystem_.Start();
    market_.ResetForNewGame();
    marketStats_.Reset();
}

void Galaxy::Create(const GalaxySetup& setup)
{
    galaxySetup.Assign(setup);
    Start();
    galaxySetup.GenerateGalaxy(*this);
    if (EntitySystem* definitions = GetEntitySystem())
        pipCloudContainerSystem_.CreateHyperspaceNode(definitions->empireWindowNodeDefName,
                                                      definitions->pipCloudDefNames);
    PrepareFormationLists();
}

void Galaxy::ReserveForPools()
{
    // Those made on the heap (stars, planets, players, research) are made
    // with the galaxy, or read with it: counted as they are now.
    const int32_t entities = pool_.Capacity() + CountGalaxyEntities(*this) + pendingAdds_.Count();
    for (int32_t type = 0; type < kEntityTypeCount; ++type) {
        const Pool* pool = pool_.PoolOf(static_cast<EntityType>(type));
        entityLists_[static_cast<size_t>(type)].Reserve((pool ? pool->Capacity() : 0) +
                                                        entityLists_[static_cast<size_t>(type)].Count());
    }
    idIndex_.Reserve(entities);
    pendingRemovalSet_.Reserve(entities);
    for (IndexedEntityList* list : {&removalBatch_, &attackerList_, &buffContainerList_, &moverList_, &orderList_,
                                    &spatialList_, &movingSoundList_})
        list->Reserve(entities);
    for (NamedByIndex* index : {&attackersNaming_, &moversNaming_, &ordersNaming_, &buffsNaming_})
        index->Reserve(entities);
    renderBases_.Reserve(entities);
    systems_.ForEach([entities](GalaxySystem& system) { system.Reserve(entities); });
    // The segment pools are the process's, sized for the galaxy as it is:
    // each mover's and ordered entity's list a sentinel and two segments.
    constexpr int32_t kNodesPerSegmentList = 3;
    IMove::SegmentList::ReserveNodes(moverList_.Count() * kNodesPerSegmentList);
    IOrder::SegmentList::ReserveNodes(orderList_.Count() * kNodesPerSegmentList);
}

void Galaxy::Clear(int32_t playerSystemArgument)
{
    isSimulating_ = false;
    isActive_ = false;
    FlushPendingAdds();
    FlushPendingRemovals();
    nextEntityID_ = 0;
    Sensors().lastUpdateFrame = 0;
    RemoveTheDead();
    Damage().Clear();
    for (const EntityType type : kClearOrder)
        RemoveAllOfType(type);
    if (Entity* node = pipCloudContainerSystem_.GetHyperspaceNode()) {
        QueueEntityRemoval(node);
        pipCloudContainerSystem_.ForgetHyperspaceNode();
    }
    playerSystem_.Reset(playerSystemArgument != 0);
    galaxySetup = GalaxySetup();
    // What the release of their owners would take with them goes after, so
    // that an empty galaxy is left whatever is still listed.
    for (int32_t type = 0; type < kEntityTypeCount; ++type)
        RemoveAllOfType(static_cast<EntityType>(type));
    idIndex_.Clear();
    firstUnjoinedId_ = 0;
    RebuildNamedByIndexes();
    GetSkyboxRenderer().SelectByName(u"");
}

void Galaxy::UpdateMovingSounds()
{
    for (Entity* entity : movingSoundList_)
        entity->GetIMovingSound()->UpdateMovingSound();
}

void Galaxy::Update()
{
    hideLoadScreenOnNextTick = false;
    if (!isSimulating_)
        return;
    const int32_t frame = GetGameTick();
    // Routes asked for within the tick are answered once per frame.
    pathFinder_.isCacheEnabled = true;
    for (const GalaxyPassPeriod& scheduled : GalaxySchedule()) {
        if (frame % scheduled.period != 0)
            continue;
        if (observer_)
            observer_->OnPassRun(scheduled.pass, frame);
        if (GalaxySystem* system = systems_.RunnerOf(scheduled.pass))
            system->RunPass(*this, scheduled.pass, frame);
        else
            RunOwnPass(scheduled.pass, frame);
    }
    pathFinder_.isCacheEnabled = false;
}

void Galaxy::RunOwnPass(GalaxyPass pass, int32_t frame)
{
    switch (pass) {
    case GalaxyPass::RenderBasis:
        renderBases_.Update(frame);
        break;
    case GalaxyPass::PlayerResearch:
        playerSystem_.UpdateResearch(1.0f);
        break;
    case GalaxyPass::PlayerUpdate:
        playerSystem_.UpdatePlayers(1.0f);
        break;
    case GalaxyPass::PlayerRankings:
        playerSystem_.UpdateRankings();
        break;
    case GalaxyPass::Buffs: {
        // Buffs a run applies join their holders at the next flush, so the
        // walk is over a stable list; a holder that dies on the way is
        // passed over.
        const EntityList walk(buffContainerList_);
        for (Entity* entity : walk) {
            if (!IsEntityPendingRemoval(entity))
                entity->GetIBuffContainer()->Update(PassSeconds(kBuffPeriod));
        }
        break;
    }
    case GalaxyPass::Abilities:
        for (Entity* ability : EntitiesOfType(EntityType::Ability))
            ability->GetIAbility()->Update(PassSeconds(kBuffPeriod));
        break;
    case GalaxyPass::Stars:
        if (frame % IShipBuilder::kStepPeriod == 0) {
            for (Entity* star : EntitiesOfType(EntityType::Star))
                star->GetIShipBuilder()->Update(IShipBuilder::kStepSeconds);
        }
        break;
    case GalaxyPass::EntryVehicles:
        for (Entity* vehicle : EntitiesOfType(EntityType::EntryVehicle))
            vehicle->GetIEntryVehicle()->Update();
        break;
    case GalaxyPass::PirateRaids:
        pirateRaidSystem_.Update();
        break;
    case GalaxyPass::Market:
        market_.Update();
        if (MarketStats::IsSampleFrame(frame))
            marketStats_.Sample(market_.metal.shift, market_.crystal.shift);
        break;
    case GalaxyPass::VictoryCheck:
        galaxySetup.CheckVictoryConditions(*this);
        break;
    case GalaxyPass::Flush:
        FlushPendingAdds();
        FlushPendingRemovals();
        break;
    default:
        // The pass of a system that is not part of the galaxy yet.
        break;
    }
}

// --- Saved state -----------------------------------------------------------

Archivable& Galaxy::SavedBlock(GalaxyBlock block)
{
    switch (block) {
    case GalaxyBlock::GalaxySetup:
        return galaxySetup;
    case GalaxyBlock::PlayerSystem:
        return playerSystem_;
    case GalaxyBlock::PipCloudContainerSystem:
        return pipCloudContainerSystem_;
    case GalaxyBlock::SkyboxRenderer:
        return GetSkyboxRenderer();
    case GalaxyBlock::Market:
        return market_;
    case GalaxyBlock::MarketStats:
        return marketStats_;
    case GalaxyBlock::PirateRaidSystem:
        return pirateRaidSystem_;
    default:
        break;
    }
    Archivable* held = systems_.BlockOf(block);
    return held ? *held : emptyBlock_;
}

template <class Fields>
void Galaxy::ArchiveSystemsBefore(Fields& fields)
{
    for (int32_t block = 0; block < static_cast<int32_t>(kFirstBlockAfterEntities); ++block)
        fields(GalaxyBlockLabel(static_cast<GalaxyBlock>(block)), SavedBlock(static_cast<GalaxyBlock>(block)));
    fields(u"spatialRadius", spatialRadius_);
    fields(u"Center", center_);
}

template <class Fields>
void Galaxy::ArchiveSystemsAfter(Fields& fields)
{
    for (auto block = static_cast<int32_t>(kFirstBlockAfterEntities); block < kGalaxyBlockCount; ++block)
        fields(GalaxyBlockLabel(static_cast<GalaxyBlock>(block)), SavedBlock(static_cast<GalaxyBlock>(block)));
}

void Galaxy::Read(Archive& archive)
{
    isLoading_ = true;
    lastReadWhole_ = true;
    FieldReader fields(archive);
    ArchiveSystemsBefore(fields);
    ReadEntities(archive);
    FlushPendingAdds();
    int32_t nextId = nextEntityID_;
    if (!fields(kNextEntityIdLabel, nextId)) {
        // The data ended (or lost its place) inside the entities: what was
        // read is kept, and the read says it was not whole.
        ReportError(u"Galaxy: the saved entities end before their list does, after %d entities; the galaxy "
                    u"keeps what was read\n",
                    CountGalaxyEntities(*this));
        lastReadWhole_ = false;
    }
    // An id handed out later must not be one a loaded entity holds.
    int32_t highestId = -1;
    ForEachGalaxyEntity(*this, [&highestId](Entity& entity) { highestId = std::max(highestId, entity.id); });
    nextEntityID_ = std::max(nextId, highestId == std::numeric_limits<int32_t>::max() ? highestId : highestId + 1);
    ArchiveSystemsAfter(fields);
    isLoading_ = false;
    isSimulating_ = true;
    isActive_ = true;
    PrepareFormationLists();
}

void Galaxy::ReadEntities(Archive& archive)
{
    int32_t count = -1;
    archive.ReadInt(kSavedEntityCountLabel, count);
    // The ids read so far, sorted: a reference to an id two entities share
    // could name either, so only the first keeps it.
    DynamicVector<int32_t> idsRead;
    ReadListItems(archive, kSavedEntityCountLabel, count,
                  [this, &archive, &idsRead](int32_t) { return ReadEntity(archive, idsRead); });
}

bool Galaxy::ReadEntity(Archive& archive, DynamicVector<int32_t>& idsRead)
{
    EntityDefName name;
    if (!name.ReadName(archive, kEntityDefNameLabel) || archive.HasError())
        return false;
    Entity* entity = CreateEntity(name);
    if (!entity) {
        ReportError(u"Galaxy: the saved entity '%s' cannot be made; its state is passed over\n", name.View());
        return archive.SkipToLabel({kEntityDefNameLabel, kNextEntityIdLabel});
    }
    int32_t id = -1;
    archive.ReadInt(kSavedEntityIdLabel, id);
    entity->id = id;
    entity->galaxy = this;
    const int32_t* at = std::lower_bound(idsRead.Data(), idsRead.Data() + idsRead.Count(), id);
    const auto position = static_cast<int32_t>(at - idsRead.Data());
    const bool usable = id >= 0 && (position == idsRead.Count() || idsRead[position] != id);
    if (usable) {
        idsRead.InsertAt(position, id);
        if (EntityUIDMap* map = GetEntityUIDMap())
            map->Register(entity, id);
        if (IArchive* state = entity->GetIArchive())
            state->LoadState(archive);
        return true;
    }
    ReportError(u"Galaxy: the saved entity '%s' has the id %d, which is not free; it is dropped\n", name.View(), id);
    {
        // Read to stay in step; its references name nothing.
        const EntityUIDMapSetAside setAside;
        if (IArchive* state = entity->GetIArchive())
            state->LoadState(archive);
    }
    pendingAdds_.EraseValue(entity);
    pool_.DestroyEntity(entity);
    return true;
}

void Galaxy::Write(Archive& archive)
{
    FieldWriter fields(archive);
    ArchiveSystemsBefore(fields);
    EntityList entities;
    ForEachGalaxyEntity(*this, [&entities](Entity& entity) { entities.PushBack(&entity); });
    SortEntityListById(entities);
    archive.WriteInt(kSavedEntityCountLabel, entities.Count());
    for (Entity* entity : entities) {
        archive.WriteInline(kEntityDefNameLabel, entity->definition->name);
        archive.WriteInt(kSavedEntityIdLabel, entity->id);
        if (IArchive* state = entity->GetIArchive())
            state->SaveState(archive);
    }
    archive.WriteInt(kNextEntityIdLabel, nextEntityID_);
    ArchiveSystemsAfter(fields);
}

void Galaxy::FinishLoad()
{
    // Saved state is outside data: no position the simulation cannot run
    // on, and the tree's links made to agree, before anything walks them.
    if (!TakeFiniteBasesOnly(*this))
        lastReadWhole_ = false;
    EntityList loaded;
    ForEachGalaxyEntity(*this, [&loaded](Entity& entity) { loaded.PushBack(&entity); });
    RepairTreeLinks(loaded);
    // The player table first: the orbit bodies' knowledge names its players
    // from it. The knowledge itself is saved state and is kept as loaded.
    playerSystem_.FinishLoad();
    Orbits().FinishLoad(EntitiesOfType(EntityType::PlanetConnection));
    for (Entity* body : Orbits().OrbitBodies())
        body->GetIOrbitBody()->Knowledge().FinishLoad();
    ForgetNamesNoLeavingReaches(*this);
    DropMissingGroupMembers(*this);
    // Every squad owner, a dying one too: a list entry its squad does not name
    // back would name the squad once it is gone.
    ForEachGalaxyEntity(*this, [](Entity& entity) {
        if (ISquadOwner* owner = entity.GetISquadOwner())
            owner->DropUnlinkedSquads();
    });
    systems_.Get<SquadSystem>().DropUnlinkedMembers(*this);
    DropMalformedMissionLinks(*this);
    pirateRaidSystem_.FinishLoad();
    AIUpdates().ResolveLoadedCursors();
    Debris().Updater().RestoreCursors();
    Sensors().Updater().RestoreCursors();
    Damage().FinishLoad();
    // A module first forgets a planet that does not list it; the planets'
    // lists then keep only the modules that name them.
    ForEachGalaxyEntity(*this, [](Entity& entity) { ForgetStrayModuleLinks(entity); });
    ForEachPlanetFeatures(*this, [](PlanetFeatures& features) { features.FinishLoad(); });
    ForgetExtractorsNoPlanetHears(*this);
    StarBaseSystem::FinishLoad(EntitiesOfType(EntityType::StarBase));
    // Cargo homes keep only the ships (and extractors) that are theirs.
    ForEachGalaxyEntity(*this, [](Entity& entity) {
        if (ITradePort* port = entity.GetITradePort())
            port->FinishLoad();
        if (IRefinery* refinery = entity.GetIRefinery())
            refinery->FinishLoad();
    });
    // The weapons find their definitions again.
    ForEachGalaxyEntity(*this, [](Entity& entity) {
        if (IWeaponOwner* weapons = entity.GetIWeaponOwner())
            weapons->BindWeaponStates();
    });
    DropOrphanedWeapons(*this);
    ForEachGalaxyEntity(*this, [](Entity& entity) { RepairOwnedPipClouds(entity); });
    ForEachGalaxyEntity(*this, [](Entity& entity) { RepairPipCloudOwner(entity); });
    for (Entity* fleet : EntitiesOfType(EntityType::Fleet))
        RebuildFleetPipClouds(*fleet);
    // What the holders name is in their saved state; who names what is not.
    RebuildNamedByIndexes();
}

void Galaxy::RefreshDerivedState()
{
    for (Entity* entity : EntitiesOfType(EntityType::Player)) {
        if (IPlayer* player = entity->GetIPlayer()) {
            player->RecomputeResearchModifiers(false);
            player->RecomputeResearchModifiers(true);
        }
    }
    ForEachGalaxyEntity(*this, [](Entity& entity) {
        if (IAbilityContainer* abilities = entity.GetIAbilityContainer())
            abilities->FinishLoad();
    });
    ForEachGalaxyEntity(*this, [](Entity& entity) {
        if (IBuffContainer* holder = entity.GetIBuffContainer())
            holder->KeepOwnBuffsOnce();
    });
    for (Entity* entity : buffContainerList_)
        entity->GetIBuffContainer()->FinishLoad();
    for (Entity* planet : EntitiesOfType(EntityType::Planet))
        planet->GetIPlanet()->FinishLoad();
    for (Entity* player : EntitiesOfType(EntityType::Player)) {
        if (PlayerFacet* facet = GetPlayerFacet(player))
            facet->entities.DropEntitiesOwnedElsewhere();
    }
    DropOrphanedBuffsAndAbilities(*this);
    if (!TakeFiniteHullsOnly(*this))
        lastReadWhole_ = false;
}

// --- Checksums ---------------------------------------------------------------

int32_t Galaxy::ComputeChecksum(bool full)
{
    CheckSumTotal total;
    if (full) {
        total.AddFloat(spatialRadius_).Add(pirateRaidSystem_.ComputeChecksum()).Add(market_.ComputeCheckSum());
        systems_.ForEach([&total](const GalaxySystem& system) { total.Add(system.ChecksumPart()); });
        ForEachGalaxyEntity(*this, [&total](Entity& entity) {
            if (ICheckSum* sum = entity.GetICheckSum())
                total.Add(sum->ComputeSum());
        });
        return total.Value();
    }
    ForEachGalaxyEntity(*this, [&total](Entity& entity) {
        const ISpatial* spatial = entity.GetISpatial();
        if (!spatial)
            return;
        const GalaxyBasis& basis = spatial->GetBasis();
        total.AddFloat(basis.position.local.x)
            .AddFloat(basis.position.local.y)
            .AddFloat(basis.position.local.z)
            .Add(basis.position.sectorX)
            .Add(basis.position.sectorY)
            .Add(basis.position.sectorZ);
        for (const auto& row : basis.orientation.m)
            total.AddWords(row);
    });
    return total.Value();
}

void Galaxy::ComputeChecksumParts(int32_t& entitySum, int32_t& spatialSum, int32_t& damageSum, int32_t& orderSum)
{
    CheckSumTotal entities;
    CheckSumTotal spatials;
    CheckSumTotal damages;
    ForEachGalaxyEntity(*this, [&](Entity& entity) {
        if (ICheckSum* sum = entity.GetICheckSum())
            entities.Add(sum->ComputeSum());
        if (const ISpatial* spatial = entity.GetISpatial())
            spatials.Add(spatial->GetBasis().ComputeCheckSum());
        if (const IDamage* damage = entity.GetIDamage())
            damages.Add(damage->ComputeCheckSum());
    });
    entitySum = entities.Value();
    spatialSum = spatials.Value();
    damageSum = damages.Value();
    orderSum = 0;
}

void Galaxy::DumpChecksums(OpenedFile* log)
{
    FilePrintf(log, u"Galaxy:%d\n", ComputeChecksum(true));
    FilePrintf(log, u"OrbitSystem Checksum: %d\n", Orbits().GetHyperspaceChecksum());
    FilePrintf(log, u"SensorSystem Checksum: %d\n", Sensors().ComputeCheckSum());
    playerSystem_.WriteSyncLog(log);
    FilePrintf(log, u"SpatialRadius:%d\n", FloatCheckSum(spatialRadius_));
    FilePrintf(log, u"OrbitSystem:%d\n", Orbits().GetHyperspaceChecksum());
    FilePrintf(log, u"SensorSystem:%d\n", Sensors().ComputeCheckSum());
    FilePrintf(log, u"DamageSystem:%d\n", Damage().ComputeCheckSum());
    for (const std::u16string_view system :
         {u"PlayerSystem", u"m_planetModuleSystem", u"m_PlanetSystem", u"m_CapitalShipSystem", u"m_FrigateSystem"})
        FilePrintf(log, u"%s:%d\n", system, 0);
    FilePrintf(log, u"m_pirateRaidSystem:%d\n", pirateRaidSystem_.ComputeChecksum());
    CheckSumTotal combined;
    ForEachGalaxyEntity(*this, [&](Entity& entity) {
        ICheckSum* sum = entity.GetICheckSum();
        if (!sum)
            return;
        const int32_t value = sum->ComputeSum();
        combined.Add(value);
        FilePrintf(log, u"[%d]%s: %d\n", entity.id, entity.definition->name.View(), value);
        sum->PrintSums(log);
    });
    FilePrintf(log, u"CombinedEntities:%d\n", combined.Value());
}

// --- Queries -------------------------------------------------------------------

void Galaxy::ComputeCenterAndSpatialRadius()
{
    const EntityList& stars = EntitiesOfType(EntityType::Star);
    if (stars.IsEmpty()) {
        spatialRadius_ = 0.0f;
        return;
    }
    const auto positionOf = [](const Entity* star) -> const GalaxyPosition& {
        return star->GetISpatial()->GetBasis().position;
    };
    const GalaxyPosition reference = positionOf(stars.Front());
    Vector3 sum;
    for (const Entity* star : stars)
        sum += positionOf(star).GetOffsetTo(reference);
    const auto count = static_cast<float>(stars.Count());
    center_ = reference;
    center_.local += Vector3{sum.x / count, sum.y / count, sum.z / count};
    center_.Normalize();
    float radius = -3.4028235e38f;
    for (const Entity* star : stars) {
        const float reach = Vector3Length(positionOf(star).GetOffsetTo(center_)) + star->GetISpatial()->GetRadius();
        radius = std::max(radius, reach);
    }
    spatialRadius_ = radius;
}

void Galaxy::AddForgetCallback(EntityForgetCallback* callback)
{
    if (callback && !forgetCallbacks_.Contains(callback))
        forgetCallbacks_.PushBack(callback);
}

void Galaxy::RemoveForgetCallback(EntityForgetCallback* callback)
{
    forgetCallbacks_.Remove(callback);
}

Entity* Galaxy::FindClosestEntityInList(const EntityList& list, const GalaxyPosition& position) const
{
    return Tarv::FindClosestEntityInList(list, position);
}

void Galaxy::DebugPrintTypeCounts(DebugTextRender::StringList& lines) const
{
    for (int32_t type = 0; type < kEntityTypeCount; ++type)
        DebugTextRender::Print(lines, u"Type: %s | Count: %d", GetEntityTypeName(type), entityLists_[type].Count());
}

} // namespace Tarv
