#pragma once
// The orbital modules of one planet, as the planet keeps them: every module
// standing in its gravity well whatever its owner, those of the planet's
// owner (also split by the owner race's two build pages), the frigates that
// build modules for it and their respawn, and the per-player counts of
// modules and resource focus.
//
// It decides whether a module may be built here (the can-build status, in
// its fixed test order), what it costs and how long it takes, where it
// stands (one of eleven candidates on the placement ring), and creates it
// through the galaxy from its definition. The module entities answer their
// own facets; a definition is read through the entity system.

#include "archive/Archivable.h"
#include "entity/model/DefinitionEnums.h"
#include "facets/PerNormalPlayerArray.h"
#include "facets/Price.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/ListKinds.h"
#include "foundation/space/GalaxyBasis.h"
#include "foundation/space/GalaxyPosition.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class EntityDefName;
class IPlanetModuleDefinition;
class PlanetBonuses;
class PlanetFeatureHost;
class PlanetResources;

// The answers of the can-build tests; the interface names each by its
// string (CanBuildModuleStatusStringID).
enum class CanBuildModuleStatus : int32_t {
    CanBuild = 0,
    NotEnoughCredits = 1,
    NotEnoughMetal = 2,
    NotEnoughCrystal = 3,
    NotResearched = 4,
    NotOwnedByPlayer = 5,
    NoSpaceAvailable = 6,
    NoAvailableResourceAsteroids = 7,
    NoTacticalSlotAvailable = 8,
    NoCivilianSlotAvailable = 9,
    NoSpaceMineSlotAvailable = 10,
};

std::u16string_view CanBuildModuleStatusStringID(CanBuildModuleStatus status);

// Appends the modules of the list of the role that are not dead, and with
// onlyOperational only those that work.
void CollectModulesOfType(const EntityList& list, EntityList& out, PlanetModuleRoleType type, bool onlyOperational);

// After a load: a module whose planet does not list it forgets the planet,
// which would otherwise outlive it unseen; a link naming no planet or no
// asteroid is dropped too.
void ForgetStrayModuleLinks(Entity& entity);

class PlanetModules final : public Archivable {
public:
    static constexpr int32_t kPageCount = 2;
    // The first candidate and up to ten more before the ring point itself.
    static constexpr int32_t kPlacementRetries = 10;
    // The copies one definition's "spawnCount" may add.
    static constexpr int32_t kMaxExtraModules = 64;
    // The planet's step runs every 50 frames.
    static constexpr float kUpdateSeconds = 0.5f;

    PlanetModules(PlanetFeatureHost& host, PlanetResources& resources, const PlanetBonuses& bonuses);
    PlanetModules(const PlanetModules&) = delete;
    PlanetModules& operator=(const PlanetModules&) = delete;

    // --- May it be built? ---
    // The first test that fails decides: owner, research, slots, the
    // space-mine limit, price, then the extractor's asteroid.
    CanBuildModuleStatus GetCanBuildModuleStatus(EntityDefName& name, bool ignoreOwner, bool ignoreResearchAndPrice,
                                                 bool ignoreSlots, bool postMessage, Entity* asteroid) const;
    // The status, then the position for anything but an extractor.
    CanBuildModuleStatus CheckModulePlacement(EntityDefName& name, Entity* asteroid, const GalaxyPosition& position,
                                              bool ignoreOwner, bool ignoreResearchAndPrice, bool postMessage) const;
    // statusOut, when given, takes 9 for a civilian slot and 8 otherwise.
    bool HasFreeModuleSlot(EntityDefName& name, bool countThisModule, bool includeQueuedUpgrades,
                           bool includeUnstartedModules, bool postMessage, CanBuildModuleStatus* statusOut) const;
    // Over every live module here whatever its owner; unstarted ones only
    // when asked.
    float GetUsedSlotCount(PlanetUpgradeSlotType slotType, bool includeUnstartedModules) const;
    bool IsBelowSpaceMineLimit(bool postMessage) const;
    bool HasModulePrerequisites(EntityDefName& name, bool postMessage) const;
    bool CanAffordModule(EntityDefName& name, bool postMessage) const;

    // --- Price, time and place ---
    Price GetModulePrice(EntityDefName& name) const;
    // Seconds at this planet for its owner.
    float GetModuleBuildTime(EntityDefName& name) const;
    float GetMinModulePlacementRadius(EntityDefName& name) const;
    float GetMaxModulePlacementRadius(EntityDefName& name) const;
    bool IsValidPlacementPosition(EntityDefName& name, const GalaxyPosition& position) const;
    bool IsNotExtractor(EntityDefName& name) const;
    // Flattened onto the planet's plane, lifted by a random height that the
    // ring accepts (eleven tries), facing away from the planet.
    GalaxyBasis ComputePlacementBasis(const GalaxyPosition& position, EntityDefName& name);

    // --- Building ---
    // Null, with nothing spent, unless the placement is accepted (with
    // force: also when short of money, research, slots or mine room).
    Entity* CreateModule(const GalaxyPosition& position, Entity* asteroid, EntityDefName& name, bool force,
                         bool ignoreOwner, bool spawnExtras, bool ignoreResearchAndPrice);
    // The copies a definition of "spawnCount" above 1 adds near the
    // position, paid nothing and found by the orbit body's free-spot
    // search; a copy without a clear place is skipped.
    void SpawnExtraModules(EntityDefName& name, const GalaxyPosition& position);

    // --- Modules and owners ---
    // The owner's lists are rebuilt; the old owner's unfinished modules
    // start scuttling and the constructors are destroyed.
    void OnOwnerChanged(int32_t oldOwner);
    // Takes a module made elsewhere into the lists as one it made itself;
    // one already listed stays as it is.
    void AddModule(Entity* module);
    void RemoveModule(Entity* module, bool fromAllModules);
    // Only a ship whose module-constructor facet accepts the planet.
    void AddModuleConstructor(Entity* ship);
    // A constructor leaving the galaxy leaves the list.
    void OnEntityRemoved(Entity* entity);
    // Every module not already leaving is queued for removal.
    void Release();
    void RecountPlayerModules(Entity* module);
    // 0 or 1 by the owner race's pages; -1 for neither or no owner.
    int32_t GetModulePage(const Entity& module) const;
    int32_t CountModulesOfType(PlanetModuleRoleType type) const;
    int32_t CountBuiltCultureModules() const;
    void CollectModulesOwnedBy(EntityList& out, int32_t playerIndex) const;
    float GetResourceFocusCount(int32_t playerIndex) const;
    int32_t GetPlayerModuleCount(int32_t playerIndex) const;

    // --- The planet's step, every 50 frames, in this order ---
    void Update();
    void RecountResourceFocus();
    // A new constructor once the respawn time has passed while there are
    // fewer than the planet allows; otherwise the clock restarts.
    void UpdateConstructorRespawn();
    void SpawnModuleConstructor();
    // Each owned module that may go on being built and that no constructor
    // builds gets the nearest idle constructor, unless one is already
    // ordered to it.
    void AssignConstructors(float dt);
    // Null when a constructor's order already names the module, or none
    // is idle; the nearest by surface distance, the first on a tie.
    Entity* FindNearestIdleConstructor(const Entity& module) const;

    const EntityList& AllModules() const { return allModules_; }
    const EntityList& ModulesOwnedByPlanet() const { return modulesOwnedByPlanet_; }
    const EntityList& ModulesOnPage(int32_t page) const { return modulesOnPage_[page]; }
    const EntityList& ModuleConstructors() const { return moduleConstructors_; }
    float moduleConstructorLastSpawnTime = 0.0f;

    // After a load: entries that are no modules (or no constructors), or
    // listed twice, are dropped.
    void FinishLoad();
    // From the field list.
    int32_t ComputeCheckSum() const;
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

private:
    template <class Fields>
    void ArchiveFields(Fields& fields);

    Entity& Planet() const;
    int32_t OwnerIndex() const;
    Entity* OwnerPlayer() const;
    IPlanetModuleDefinition* ModuleDefinition(EntityDefName& name) const;
    CanBuildModuleStatus PriceShortage(const Price& price) const;
    bool HasFreeExtractorAsteroid(const IPlanetModuleDefinition& module, Entity* asteroid) const;
    void AddToOwnerLists(Entity* module);
    void SpendFor(Entity* module, EntityDefName& name, int32_t owner, bool force, bool ignoreResearchAndPrice);

    PlanetFeatureHost& host_;
    PlanetResources& resources_;
    const PlanetBonuses& bonuses_;
    EntityList allModules_;
    EntityList modulesOwnedByPlanet_;
    FixedArray<EntityList, kPageCount> modulesOnPage_;
    EntityList moduleConstructors_;
    FloatPerNormalPlayerArray cachedResourceFocusScalar_;
    IntPerNormalPlayerArray playerModuleCount_;
};

} // namespace Tarv
