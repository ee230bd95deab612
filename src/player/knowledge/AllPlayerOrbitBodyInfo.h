#pragma once
// Every player's knowledge of one orbit body: one record per entry of the
// galaxy's player table, indexed by player index. The body's children are
// offered to every record as they arrive and leave; an alliance change
// rebuilds the attackable lists. Read as outside data: the record count is
// bounded, each record's player is taken from the table by its place, and
// the lists keep only what is really at the body once the load resolves.

#include "facets/movement/OrbitBodyKnowledge.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tarv {

class Entity;

class AllPlayerOrbitBodyInfo final : public OrbitBodyKnowledgeCallback {
public:
    // More records than this in saved state are reported and dropped.
    static constexpr int32_t kMaxRecords = 64;

    explicit AllPlayerOrbitBodyInfo(Entity& orbitBody) : orbitBody_(orbitBody) {}
    AllPlayerOrbitBodyInfo(const AllPlayerOrbitBodyInfo&) = delete;
    AllPlayerOrbitBodyInfo& operator=(const AllPlayerOrbitBodyInfo&) = delete;
    ~AllPlayerOrbitBodyInfo() = default;

    // Fresh records, one per entry of the body's galaxy's player table
    // (none outside a galaxy); the old records go.
    void SetPlayers() override;
    void RebuildAttackableLists() override;
    // After a load: each record's player from the table, and the lists made
    // to agree with the body's children.
    void FinishLoad() override;

    PlayerOrbitBodyInfo* GetPlayerInfo(int32_t playerIndex) override;
    const PlayerOrbitBodyInfo* GetPlayerInfo(int32_t playerIndex) const override;
    const EntityList* GetAttackableEnemies(int32_t playerIndex) const override;
    int32_t RecordCount() const { return static_cast<int32_t>(records_.size()); }

    void AddEntity(Entity* entity) override;
    void RemoveEntity(Entity* entity) override;
    bool IsExploredBy(int32_t playerIndex) const override;
    bool HasRecordFor(int32_t playerIndex) const override;
    bool IsRevealedOnMapTo(int32_t playerIndex) const override;
    int32_t GetLastDetectedFrame(int32_t playerIndex) const override;
    int32_t GetLastSeenOwnerIndex(int32_t playerIndex) const override;
    const EntityList* GetOwnedChildren(int32_t playerIndex) const override;
    const EntityList* GetAttackableChildren(int32_t playerIndex, bool enemies) const override;
    bool KnowsHostileDamage(int32_t playerIndex) const override;
    bool KnowsNoHostileDamage(int32_t playerIndex) const override;
    bool KnowsEnemyMines(int32_t playerIndex) const override;
    bool RatesEnemyAtLeastOwn(int32_t playerIndex) const override;
    void RecordDetectionNow(int32_t playerIndex) override;
    int32_t ComputeCheckSum() const override;
    // "orbitBodyInfoCount" and the records.
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

private:
    void MakeRecords(int32_t count);
    // A fresh record for the next player index.
    PlayerOrbitBodyInfo& AddRecord();

    Entity& orbitBody_;
    std::vector<std::unique_ptr<PlayerOrbitBodyInfo>> records_;
};

// The knowledge held as a base of an orbit body's entity class, ahead of
// its facets, so that it is made before and goes after the facets that
// reach it (the children, let go as the entity goes, leave it).
class HoldsPlayerOrbitBodyInfo {
protected:
    explicit HoldsPlayerOrbitBodyInfo(Entity& orbitBody) : playersKnowledge_(orbitBody) {}
    ~HoldsPlayerOrbitBodyInfo() = default;

    AllPlayerOrbitBodyInfo playersKnowledge_;
};

} // namespace Tarv
