#pragma once
// Which orbit bodies and which ships in hyperspace every player detects,
// every 50 frames, and from it the entities the local view may show. A
// player sees a body it owns, one where it has ships or modules, and what
// its allies share; it sees ships in hyperspace by research or at the
// bodies they jump to. Between runs one orbit body every 10 frames has
// each seeing player's knowledge of it refreshed.
//
// Only the last run's frame and the updater's cursors are saved; the
// detected lists are the players' and are refilled by the next run.

#include "archive/ArchiveFields.h"
#include "entity/model/EntityStaggerUpdater.h"
#include "foundation/containers/ListKinds.h"
#include "galaxy/systems/GalaxySystem.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Tarv {

class Entity;
class EntityGalaxyCallback;
class GalaxySystemHost;

class SensorSystem final : public ArchivedRecord<SensorSystem>,
                           private EntityStaggerUpdateCallback,
                           public GalaxySystem {
public:
    static constexpr std::array kPasses{GalaxyPass::SensorUpdate, GalaxyPass::SensorStagger};
    static constexpr GalaxyBlock kBlock = GalaxyBlock::SensorSystem;

    void RunPass(GalaxySystemHost& galaxy, GalaxyPass pass, int32_t frame) override;
    void OnEntityAdded(GalaxySystemHost& galaxy, Entity& entity) override;
    void Reserve(int32_t entities) override
    {
        updater_.Reserve(entities);
        leftSinceWalk_.reserve(static_cast<size_t>(entities));
    }
    void OnEntityRemoved(GalaxySystemHost& galaxy, Entity& entity, bool fullRemoval) override;
    int32_t ChecksumPart() const override;

    static constexpr int32_t kKnowledgePeriod = 10;

    explicit SensorSystem(GalaxySystemHost& galaxy);
    SensorSystem(const SensorSystem&) = delete;
    SensorSystem& operator=(const SensorSystem&) = delete;
    virtual ~SensorSystem() = default;

    // The detection run.
    void Update();
    bool IsEverythingVisibleToLocalPlayer() const;
    bool IsEntityVisibleToLocalPlayer(const Entity& entity) const;
    bool IsEntityInVisibleList(Entity* entity) const { return VisibleList().Contains(entity); }
    EntityStaggerUpdater& Updater() { return updater_; }
    const EntityList& VisibleList() const;
    // An entity leaving the galaxy leaves the visible list: at once for
    // whoever looks at the list next, in one walk of it for all that left
    // since.
    void OnEntityRemoved(Entity* entity);

    int32_t lastUpdateFrame = 0;
    // The debug switches: every body and ship detected by every player,
    // and the local view showing everything.
    bool allEntitiesDetected = false;
    bool allEntitiesVisible = false;

private:
    friend ArchivedRecord<SensorSystem>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"lastUpdateFrame", lastUpdateFrame);
        fields(u"playerOrbitBodyInfoUpdater", updater_);
    }

    // The knowledge refresh of one orbit body.
    void Update(Entity* orbitBody) override;
    void DetectOrbitBody(Entity& body, bool seeAll);
    void DetectShipInHyperspace(Entity& ship, bool seeAll);
    // The players whose sight byte is set, or who share it, detect.
    void ShareSight(Entity& detected, int32_t territoryOwner, bool inTerritory, bool orbitBody);
    void Sees(int32_t playerIndex);
    void RebuildVisibleList();
    // The visible list made equal to the galaxy's spatial list.
    void CopySpatialEntities();

    GalaxySystemHost& galaxy_;
    // The list and those that left the galaxy since it was last walked,
    // taken out when it is next read.
    mutable EntityList visible_;
    mutable std::vector<Entity*> leftSinceWalk_;
    std::vector<uint8_t> sight_;
    EntityStaggerUpdater updater_;
};
// Read and Write are made in SensorSystem.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(SensorSystem)

} // namespace Tarv
