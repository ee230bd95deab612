#pragma once
// The galaxy's antimatter pass (every 50 frames): each living entity with
// an antimatter pool regenerates, in the order the entities joined. It
// keeps the list of those pools itself and saves nothing.

#include "entity/model/IndexedEntityList.h"
#include "galaxy/systems/GalaxySystem.h"

#include <array>
#include <cstdint>

namespace Tarv {

class AntiMatterSystem final : public GalaxySystem {
public:
    static constexpr std::array kPasses{GalaxyPass::AntiMatter};
    static constexpr int32_t kPeriod = 50;

    void RunPass(GalaxySystemHost& galaxy, GalaxyPass pass, int32_t frame) override;
    // A pool that joins dead never regenerates; one that dies stops.
    void OnEntityAdded(GalaxySystemHost& galaxy, Entity& entity) override;
    void Reserve(int32_t entities) override { pools_.Reserve(entities); }
    void OnEntityRemoved(GalaxySystemHost& galaxy, Entity& entity, bool fullRemoval) override;

    const EntityList& Pools() const { return pools_; }

private:
    IndexedEntityList pools_;
};

} // namespace Tarv
