#pragma once
// The galaxy's cargo pass (every 100 frames): each cargo ship that carries
// a cargo type steps, in the order the ships joined. It keeps the list of
// those ships and saves nothing.
//
// What leaves the galaxy reaches the ships at the galaxy's own step of a
// removal (OnEntityLeaving), after the pirate raids let go of it, where
// the pinned order of those steps has it.

#include "entity/model/IndexedEntityList.h"
#include "galaxy/systems/GalaxySystem.h"

#include <array>
#include <cstdint>

namespace Tarv {

class CargoSystem final : public GalaxySystem {
public:
    static constexpr std::array kPasses{GalaxyPass::Cargo};

    void RunPass(GalaxySystemHost& galaxy, GalaxyPass pass, int32_t frame) override;
    void OnEntityAdded(GalaxySystemHost& galaxy, Entity& entity) override;
    void Reserve(int32_t entities) override { ships_.Reserve(entities); }

    // A ship leaving for good leaves its home and the list; then a ship
    // whose home leaves is destroyed, and one whose pickup leaves searches
    // again.
    void OnEntityLeaving(Entity& entity, bool fullRemoval);

    const EntityList& Ships() const { return ships_; }

private:
    IndexedEntityList ships_;
};

} // namespace Tarv
