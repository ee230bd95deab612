#pragma once
// What one player knows of one orbit body. The lists sort the entities at
// the body into the player's own ships and the attackable friendly and
// enemy entities (kept current as entities come and go); the rest is what
// the player saw at its last detection: whether it has explored the body,
// its owner, its population and three strength summaries. The first
// detection of a colonisable planet posts its discovery message.
//
// The record also holds the path finder's per-frame cache of the routes
// the player asks for from this body; it is never saved.

#include "archive/ArchiveFields.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/ListKinds.h"
#include "player/knowledge/FleetInfo.h"

#include <cstdint>

namespace Tarv {

class Entity;
class PlayerQueries;

// The routes one player asked for from one body in one simulation frame,
// keyed by goal: index 0 without hostile avoidance, 1 with it.
class OrbitBodyFindPathCache {
public:
    struct CacheItem {
        int32_t result = 0;
        EntityList path;
        Entity* goal = nullptr;
    };
    using ItemList = PooledList<CacheItem, ListCapacity::kFindPathCacheItems>;

    // Empties both lists when the frame is not theirs.
    void StampFrame(int32_t frame);

    FixedArray<ItemList, 2> lists;
    int32_t frameStamp = -1;
};

class PlayerOrbitBodyInfo final : public ArchivedRecord<PlayerOrbitBodyInfo> {
public:
    // The lists in member order, as the checksum and the archive take them.
    static constexpr int32_t kListCount = 9;

    void AddOwnedEntity(Entity* entity);
    void RemoveOwnedEntity(Entity* entity);
    void ClassifyAttackable(Entity* entity);
    void RemoveAttackable(Entity* entity);
    // Records the body's owner; the first call explores the body.
    void MarkExplored();
    // What the player learns detecting the body now; the caller stamps the
    // frame first.
    void RecordDetection();

    // 0 within the detection frame, the seconds since the last detection
    // otherwise, the largest float for a body never explored.
    float GetSecondsSinceDetection() const;
    Entity* GetLastDetectedOwner() const;
    bool IsRevealedOnMap() const;

    // After a load: entries that name nothing, or that are not children of
    // the body, or in owned lists not the player's, are dropped, and so is
    // every entry that taking the entity out would not reach (a second one,
    // or one in a narrower list its wider list or its class does not lead
    // to), which would name it once it is gone.
    void DropEntriesNotHeld();
    // After a load, before the drop: debris saves no owner, but its owner's
    // record here names it; such a piece of the body's that loaded unowned
    // gets this record's player back.
    void RestoreDebrisOwners();
    // Empties the five attackable lists.
    void ClearAttackableLists();

    // The player's queries; null when there is no player.
    PlayerQueries* Queries() const;

    Entity* orbitBody = nullptr;
    Entity* player = nullptr;
    // The record's place in its body's array, which is the player's index.
    int32_t playerIndex = -1;
    EntityList ownedChildren;
    EntityList ownedCapitalShips;
    EntityList ownedCapitalShipsAndFrigates;
    EntityList ownedStarBases;
    EntityList enemyCapitalShips;
    EntityList attackableFriendlyChildren;
    EntityList attackableEnemyChildren;
    EntityList attackableEnemyColonyShips;
    EntityList attackableEnemySiegeShips;
    int32_t sensorSystemLastDetectedFrame = -1;
    bool isExplored = false;
    int32_t lastDetectedPlayerOwnerIndex = -1;
    float lastDetectedMaxPopulation = 0.0f;
    FleetInfo lastDetectedFleetInfoOfOwnedEntities;
    FleetInfo lastDetectedFleetInfoOfAlliedEntities;
    FleetInfo lastDetectedFleetInfoOfEnemyEntities;
    int32_t starShipCount = 0;
    int32_t spaceMineCount = 0;
    OrbitBodyFindPathCache pathCache;

private:
    // The entity is a child of this record's body.
    bool Holds(Entity* entity) const;
    // Whether RemoveOwnedEntity, given the entity, erases its entry in the
    // list.
    bool RemovalReaches(const EntityList& list, Entity& entity) const;
    friend ArchivedRecord<PlayerOrbitBodyInfo>;
    template <class Fields>
    void ArchiveFields(Fields& fields);

    void PostDiscoveryMessage();
};
// Read and Write are made in PlayerOrbitBodyInfo.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerOrbitBodyInfo)

} // namespace Tarv
