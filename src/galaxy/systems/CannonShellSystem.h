#pragma once
// The galaxy's cannon-shell pass (every 10 frames): each shell flies on,
// in the order the shells joined. It keeps the list of shells itself,
// and a planet that leaves is forgotten by every shell aimed at it (a
// shell's target planet is in its checksum). It saves nothing.

#include "entity/model/IndexedEntityList.h"
#include "galaxy/systems/GalaxySystem.h"

#include <array>
#include <cstdint>

namespace Tarv {

class CannonShellSystem final : public GalaxySystem {
public:
    static constexpr std::array kPasses{GalaxyPass::CannonShells};
    static constexpr int32_t kPeriod = 10;

    void RunPass(GalaxySystemHost& galaxy, GalaxyPass pass, int32_t frame) override;
    void OnEntityAdded(GalaxySystemHost& galaxy, Entity& entity) override;
    void Reserve(int32_t entities) override { shells_.Reserve(entities); }
    void OnEntityRemoved(GalaxySystemHost& galaxy, Entity& entity, bool fullRemoval) override;

    const EntityList& Shells() const { return shells_; }

private:
    IndexedEntityList shells_;
};

} // namespace Tarv
