#pragma once
// The damage of the galaxy: it spreads the damage facets' timed work over
// the frames (each facet's deliveries, expiry and shield decay once every
// 250 frames; regeneration one entity a frame), lets dying entities finish
// dying every frame, and at the end of the tick takes the newly dead out of
// the galaxy's lists (a partial removal: they stay until their removal is
// flushed). The updater's list follows registration; its cursors, the
// dead list and the time of the last update are saved.

#include "archive/ArchiveFields.h"
#include "entity/model/EntityStaggerUpdater.h"
#include "entity/model/IndexedEntityList.h"
#include "foundation/containers/ListKinds.h"
#include "galaxy/systems/GalaxySystem.h"
#include "galaxy/systems/NamedByIndex.h"

#include <array>
#include <cstdint>

namespace Tarv {

class Entity;
class GalaxySystemHost;

class DamageSystem final : public ArchivedRecord<DamageSystem>, public GalaxySystem {
public:
    static constexpr std::array kPasses{GalaxyPass::Damage, GalaxyPass::DeadPass};
    static constexpr GalaxyBlock kBlock = GalaxyBlock::DamageSystem;

    void RunPass(GalaxySystemHost& galaxy, GalaxyPass pass, int32_t frame) override;
    void OnEntityAdded(GalaxySystemHost& galaxy, Entity& entity) override;
    void Reserve(int32_t entities) override;
    void OnEntityRemoved(GalaxySystemHost& galaxy, Entity& entity, bool fullRemoval) override;
    int32_t ChecksumPart() const override;

    static constexpr int32_t kFastPeriod = 250;
    static constexpr int32_t kSlowPeriod = 1;
    static constexpr int32_t kSlowCount = 1;

    DamageSystem();
    DamageSystem(const DamageSystem&) = delete;
    DamageSystem& operator=(const DamageSystem&) = delete;
    virtual ~DamageSystem() = default;

    // Every frame.
    void Update();
    // At the end of the tick: the newly dead leave the galaxy's lists.
    void RunDeadPass(GalaxySystemHost& galaxy);
    void AddDeadEntity(Entity* entity);
    void RegisterEntity(Entity* entity);
    // Leaving for good, the entity is forgotten as a dealer of damage where
    // it dealt some, and leaves the updater and the dead list.
    void UnregisterEntity(Entity* entity, bool fullRemoval);
    // After a batch of removals: the deliveries queued meanwhile forget its
    // dealers.
    void ForgetBatchDealers(const IndexedEntityList& batch);
    // Which holders the dealers dealt damage to (galaxy/systems/NamedByIndex.h):
    // a delivery queued, a dealer given back, and all of it anew after a load.
    void NoteDealer(Entity& holder, const Entity* dealer, int32_t firstUnjoinedId)
    {
        dealersNaming_.Note(holder, dealer, firstUnjoinedId);
    }
    void DropDealer(const Entity* dealer) { dealersNaming_.Drop(dealer); }
    void RebuildDealers();
    // The cursors found again, and the dead in the order the save lists
    // them.
    void FinishLoad();
    // A fresh game starts at time 0.
    void Clear() { lastUpdateTime_ = 0.0f; }

    const EntityList& DeadEntities() const { return deadEntities_; }
    EntityStaggerUpdater& Updater() { return updater_; }

private:
    class FastCallback final : public EntityStaggerUpdateCallback {
    public:
        void Update(Entity* entity) override;
    };
    class SlowCallback final : public EntityStaggerUpdateCallback {
    public:
        void Update(Entity* entity) override;
    };

    friend ArchivedRecord<DamageSystem>;
    template <class Fields>
    void ArchiveFields(Fields& fields);

    FastCallback fastCallback_;
    SlowCallback slowCallback_;
    EntityStaggerUpdater updater_;
    float lastUpdateTime_ = 0.0f;
    IndexedEntityList deadEntities_;
    EntityList savedDeadEntities_;
    NamedByIndex dealersNaming_{updater_.Held()};
};
// Read and Write are made in DamageSystem.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(DamageSystem)

} // namespace Tarv
