#pragma once
// The simulated world of one game. It owns every entity, keeps them in one
// list per entity type in the order they joined, hands out their ids (from
// 0, one more per entity, never reused until Clear; the largest int is
// never handed out, and once it is next nothing more is made) and defers
// every addition and removal to fixed points of the tick: a created entity
// joins the lists, the facet lists and the systems at the next flush of
// additions, and an entity queued for removal, no longer found by its id at
// once, leaves at the next flush of removals. So every pass may create and
// remove entities while it walks the lists.
//
// One tick (Update) runs the passes of GalaxyPass.h at their periods, each
// by the system of the galaxy's table that runs it (GalaxySystems.h) or by
// the galaxy itself. The galaxy saves and loads the whole simulated state
// as one section of a saved game, its blocks in the order of GalaxyBlock.h
// and the entities in ascending id order, and sums it for the sync check.
//
// The market, its statistics and the pirate raids are the galaxy's own
// members: it runs their passes, holds their blocks of the saved section
// and adds their checksum terms beside the table's. A block no system holds
// is an empty one at its place.

#include "archive/Archivable.h"
#include "archive/ArchiveFields.h"
#include "entity/model/EntitySet.h"
#include "entity/model/IndexedEntityList.h"
#include "entity/model/EntityType.h"
#include "entity/model/TutorialEvents.h"
#include "foundation/DebugTextRender.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/ListKinds.h"
#include "facets/constants/GameOptions.h"
#include "facets/display/PipCloudContainerSystem.h"
#include "foundation/space/GalaxyPosition.h"
#include "galaxy/EntityForgetCallback.h"
#include "galaxy/EntityIndexes.h"
#include "galaxy/systems/GalaxyPass.h"
#include "galaxy/systems/GalaxySystemHost.h"
#include "galaxy/systems/GalaxySystems.h"
#include "galaxy/systems/NamedByIndex.h"
#include "galaxy/systems/RenderBases.h"
#include "galaxy/OrbitBodyFindPath.h"
#include "galaxy/PirateRaidSystem.h"
#include "galaxy/market/Market.h"
#include "galaxy/market/MarketStats.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "player/PlayerSystem.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class EntityPool;
struct OpenedFile;

class Galaxy final : public Archivable, public GalaxySystemHost, public PlayerSystemCallback {
public:
    // The frame periods of the physics and squad passes.
    static constexpr int32_t kCollisionBubblePeriod = 10;
    static constexpr int32_t kFullRebuildPeriod = DynamicsSystem::kFullRebuildPeriod;
    static constexpr int32_t kShipPhysicsPeriod = DynamicsSystem::kShipPhysicsPeriod;
    static constexpr int32_t kSmallCraftPhysicsPeriod = DynamicsSystem::kSmallCraftPhysicsPeriod;
    static constexpr int32_t kSquadPeriod = SquadSystem::kPeriod;
    static constexpr int32_t kSquadBasisPeriod = SquadSystem::kBasisPeriod;
    // The orbit pass's period.
    static constexpr int32_t kOrbitPeriod = OrbitSystem::kPeriod;
    // The period of the antimatter, buff and ability passes.
    static constexpr int32_t kBuffPeriod = 50;
    // The periods of the cannon-shell and entry-vehicle passes.
    static constexpr int32_t kCannonShellPeriod = CannonShellSystem::kPeriod;
    static constexpr int32_t kEntryVehiclePeriod = 10;

    // Entities are made from and given back to the pool.
    explicit Galaxy(EntityPool& pool);
    Galaxy(const Galaxy&) = delete;
    Galaxy& operator=(const Galaxy&) = delete;
    // Gives back every entity still held.
    virtual ~Galaxy();

    Entity* CreateEntity(EntityDefName& name) override;
    void QueueEntityRemoval(Entity* entity) override;
    bool IsEntityPendingRemoval(const Entity* entity) const override;
    Entity* FindEntityByID(int32_t id) const override;
    const EntityList& EntitiesOfType(EntityType type) const override { return entityLists_[TypeIndex(type)]; }
    // From the player system's table.
    Entity* GetPlayerEntity(int32_t playerIndex) const override { return playerSystem_.GetPlayer(playerIndex); }
    int32_t GetPlayerCount() const override { return playerSystem_.GetPlayerCount(); }
    int32_t GetLocalPlayerIndex() const override { return playerSystem_.localPlayerIndex; }
    void OnEntityOwnerChanged(Entity* entity, int32_t oldPlayerIndex) override;
    // Not while a saved game is read: it brings its own values.
    void RefreshPlayerEconomies() override;
    const GameOptions& GetGameOptions() const override { return gameOptions; }
    bool IsHyperspaceDisabled() const override { return isHyperspaceDisabled; }
    int32_t FindOrbitBodyPath(EntityList* path, const OrbitBodyFindPathRequest& request) override;
    void OnEnterHyperspace(Entity& ship, Entity* destination) override;
    void OnExitHyperspace(Entity& ship, Entity* destination) override;
    bool IsEverythingVisibleToLocalPlayer() const override;
    bool IsEntityVisibleToLocalPlayer(const Entity& entity) const override;
    const EntityList* GetOrbitBodies() const override { return &systems_.Get<OrbitSystem>().OrbitBodies(); }
    const EntityList* GetOrderedEntities() const override { return &orderList_.List(); }
    int32_t GetDetectionFrame() const override { return systems_.Get<SensorSystem>().lastUpdateFrame; }
    void QueueNewBuffs(Entity& owner) override;
    // The attackers drop it as a target, the movers that follow it stop
    // following and the computer players' missions forget it.
    void OnEntityPhasedOut(Entity& entity) override;
    void OnEntityNamed(EntityNamer kind, Entity& holder, const Entity* named) override;
    void OnEntityDied(Entity& entity) override { Damage().AddDeadEntity(&entity); }
    void SpawnDeathDebris(Entity& entity) override { Debris().SpawnDebrisForEntity(entity); }
    bool IsRunning() const override { return isSimulating_ && !isLoading_; }
    bool IsActive() const override { return isActive_ && !isLoading_; }
    TutorialEvents* GetTutorialEvents() override { return &tutorialEvents_; }

    // Every orbit body's knowledge gets one fresh record per player of the
    // player system's table, holding what is at the body now; a body that
    // joins a running game does the same on its own. The player system
    // calls it whenever its table is built (OnPlayerTableChanged).
    void KnowPlayers();

    // The entities created since the last flush join, in creation order.
    void FlushPendingAdds() override;
    // The entities queued leave and are given back, in queue order; those
    // their release queues meanwhile go in the same call.
    void FlushPendingRemovals() override;

    // A new game's world: the setup copied, the simulation switched on, the
    // galaxy generated from the setup and the hyperspace node made.
    void Create(const GalaxySetup& setup);
    // Switches the simulation on.
    void Start();
    // Stops the simulation and empties the galaxy, type by type, so that
    // the next entity made gets id 0. The argument is the player system's.
    void Clear(int32_t playerSystemArgument = 0);
    // One simulation tick.
    void Update();
    // Each entity's looping movement sound follows it (the sound system's
    // frame update asks for it); nothing of the simulation changes.
    void UpdateMovingSounds();

    // The galaxy section of a saved game. A read registers each entity with
    // the reference map of the read under way (entity/model/EntityUIDMap.h);
    // its references are resolved once the whole game is read, and then the
    // load fix-ups run (see GalaxySection.h).
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;
    void FinishLoad();
    void RefreshDerivedState();
    // Whether the last read held the whole galaxy in values it can run on:
    // false when the saved entities ended before their list did (a file cut
    // off inside them) or a position or hull was no finite number (each
    // reported; the position then stands at its sector's origin and the
    // hull is whole).
    bool LastReadWasWhole() const { return lastReadWhole_; }

    // The sync checksum, wrapping at 32 bits: with full, the systems' part
    // and every entity's own sum; without, the placement of the spatial
    // entities alone.
    int32_t ComputeChecksum(bool full);
    // The sums of the sync log: the entities' own, the bases of the spatial
    // ones, and the damage and order facets'.
    void ComputeChecksumParts(int32_t& entitySum, int32_t& spatialSum, int32_t& damageSum, int32_t& orderSum);
    // The checksum report of the sync logs.
    void DumpChecksums(OpenedFile* log);

    // The mean position of the stars and the radius that holds them all.
    void ComputeCenterAndSpatialRadius();
    // The entity of the list nearest the position (by absolute
    // coordinates), the first of equal distances; null for an empty list.
    Entity* FindClosestEntityInList(const EntityList& list, const GalaxyPosition& position) const;
    // "Type: %s | Count: %d" for each type.
    void DebugPrintTypeCounts(DebugTextRender::StringList& lines) const;

    // The entity joins its type's list, then the facet lists and systems;
    // leaving, it is taken out again. A partial removal (the entity died and
    // stays for its death) leaves the lists that a dead entity stays in.
    void RegisterEntity(Entity* entity);
    void UnregisterEntity(Entity* entity, bool fullRemoval) override;
    bool BeginRemovalBatch(const EntityList& entities) override;
    void EndRemovalBatch(bool fullRemoval) override;

    const EntityList& PendingAdds() const { return pendingAdds_; }
    const EntityList& PendingRemovals() const { return pendingRemovals_; }
    const EntityList& SpatialEntities() const override { return spatialList_; }
    int32_t NextEntityID() const { return nextEntityID_; }
    bool IsSimulating() const { return isSimulating_; }
    bool IsLoading() const { return isLoading_; }
    float SpatialRadius() const { return spatialRadius_; }
    const GalaxyPosition& Center() const { return center_; }
    DebrisSystem& Debris() { return systems_.Get<DebrisSystem>(); }
    DamageSystem& Damage() { return systems_.Get<DamageSystem>(); }
    PlayerSystem& Players() { return playerSystem_; }
    const PlayerSystem& Players() const { return playerSystem_; }

    // What the players ask of the systems around them.
    int32_t GetPirateRaidState() const override { return pirateRaidSystem_.state; }
    void OnBountiesChanged() override { pirateRaidSystem_.ChooseTarget(); }
    float GetMarketBuyPrice(int32_t resource, int32_t playerIndex) const override;
    float GetMarketSellPrice(int32_t resource) const override;
    // Every orbit body's players' attackable lists follow.
    void OnPlayerRelationsChanged() override;
    void OnPlayerTableChanged() override { KnowPlayers(); }
    // The list's own budget, no result list; the spawn mode is the
    // hyperspace spawn type the ships arrive with.
    void SpawnShips(const SpawnShipsWithInternalFleetPoints& ships, int32_t spawnMode, int32_t playerIndex,
                    Entity& planet, float fleetPointsScale, float arrivalDelay) override;
    PlanetModuleSystem& PlanetModules() { return systems_.Get<PlanetModuleSystem>(); }
    OrbitSystem& Orbits() override { return systems_.Get<OrbitSystem>(); }
    SensorSystem& Sensors() { return systems_.Get<SensorSystem>(); }
    PipCloudContainerSystem& PipClouds() override { return pipCloudContainerSystem_; }
    DynamicsSystem& Dynamics() { return systems_.Get<DynamicsSystem>(); }
    OrbitBodyFindPath& PathFinder() { return pathFinder_; }
    AIUpdateSystem& AIUpdates() { return systems_.Get<AIUpdateSystem>(); }
    Market& GetMarket() { return market_; }
    const MarketStats& GetMarketStats() const { return marketStats_; }
    PirateRaidSystem& PirateRaids() { return pirateRaidSystem_; }
    // The cargo ships that carry a cargo type, in the order they joined.
    const EntityList& CargoShips() const { return systems_.Get<CargoSystem>().Ships(); }
    // The entities with an attacker facet that are alive, in the order
    // they joined.
    const EntityList& Attackers() const { return attackerList_; }

    // Hears of each pass and each entity given back; null for none.
    void SetObserver(GalaxyObserver* observer) { observer_ = observer; }
    // Each hears of every entity given back, in the order added; adding
    // one twice or removing one never added changes nothing.
    void AddForgetCallback(EntityForgetCallback* callback);
    void RemoveForgetCallback(EntityForgetCallback* callback);

    // Set by the start-game command; the next tick clears it.
    bool hideLoadScreenOnNextTick = false;
    // How this galaxy was set up; saved with it.
    GalaxySetup galaxySetup;
    // The options of the game, the setup's.
    GameOptions& gameOptions = galaxySetup.gameOptions;
    // The debug switch that turns every jump off.
    bool isHyperspaceDisabled = false;

    // The lists, look-ups and working storage given room for as many
    // entities as the pools hold and those made on the heap so far: a
    // galaxy within its pools then allocates nothing for them as it grows.
    // The move and order segments' pools take room for the movers and
    // ordered entities it holds now. A loading step's to ask for: the room is address space until written,
    // but a start that took it for every galaxy cost each game the tests
    // start twice its processor time under the sanitizers.
    void ReserveForPools();

private:
    // The saved section's block of that name: the galaxy's own, its
    // system's, or an empty one for a block no system holds yet.
    Archivable& SavedBlock(GalaxyBlock block);
    template <class Fields>
    void ArchiveSystemsBefore(Fields& fields);
    template <class Fields>
    void ArchiveSystemsAfter(Fields& fields);
    void ReadEntities(Archive& archive);
    // One saved entity; false when the archive holds none there.
    bool ReadEntity(Archive& archive, DynamicVector<int32_t>& idsRead);
    // The passes over the galaxy's own lists.
    void RunOwnPass(GalaxyPass pass, int32_t frame);
    // A leaving entity's buffs, its holder's, and the references to it.
    void UnregisterBuffs(Entity& entity);
    // Rebuilt from what every holder names, after a load.
    void RebuildNamedByIndexes();
    // The entity given back is named by nobody.
    void DropFromNamedByIndexes(const Entity* entity);
    // Every dead entity leaves, before what a dead child may still name.
    void RemoveTheDead();
    // Queues every listed entity of the type and flushes.
    void RemoveAllOfType(EntityType type);

    EntityPool& pool_;
    GalaxyObserver* observer_ = nullptr;
    DynamicVector<EntityForgetCallback*> forgetCallbacks_;

    bool isLoading_ = false;
    PipCloudContainerSystem pipCloudContainerSystem_{*this};
    Market market_;
    MarketStats marketStats_;
    // Made in the constructor's list, not here: an initializer here made
    // every file that includes this instantiate the table's constructor.
    GalaxySystems systems_;
    EmptyRecord<> emptyBlock_;
    bool isSimulating_ = false;
    // Set as the galaxy is made, started or loaded; cleared by Clear.
    bool isActive_ = true;
    TutorialEvents tutorialEvents_;
    int32_t nextEntityID_ = 0;
    bool lastReadWhole_ = true;
    std::array<IndexedEntityList, kEntityTypeCount> entityLists_;
    EntityList pendingAdds_;
    EntityList pendingRemovals_;
    EntityIdIndex idIndex_;
    EntitySet pendingRemovalSet_;
    // The removals under way as one batch.
    IndexedEntityList removalBatch_;
    bool inRemovalBatch_ = false;
    // The first id not yet joined at the last flush of additions.
    int32_t firstUnjoinedId_ = 0;

    // The facet lists, in the order of the tick's passes.
    IndexedEntityList attackerList_;
    IndexedEntityList buffContainerList_;
    EntityList queuedBuffContainerList_;
    IndexedEntityList moverList_;
    IndexedEntityList orderList_;
    IndexedEntityList spatialList_;
    RenderBases renderBases_;
    IndexedEntityList movingSoundList_;
    // The holders of each kind that name each entity.
    NamedByIndex attackersNaming_{attackerList_};
    NamedByIndex moversNaming_{moverList_};
    NamedByIndex ordersNaming_{orderList_};
    NamedByIndex buffsNaming_{buffContainerList_};
    PirateRaidSystem pirateRaidSystem_;

    float spatialRadius_ = 0.0f;
    GalaxyPosition center_;
    PlayerSystem playerSystem_;
    OrbitBodyFindPath pathFinder_;
};

} // namespace Tarv
