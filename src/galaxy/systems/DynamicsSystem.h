#pragma once
// The galaxy's physics and collision passes: every ship's physics steps
// over the pass's time step, capital ships, frigates, star bases and space
// mines in one pass and the small craft (fighters, entry vehicles) in
// another; then around each planet and each star the collision bubbles are
// built, the shapes refreshed, overlapping pairs pushed apart and, on the
// full pass, detours planned. It keeps no state but the collision pass's
// working storage.

#include "facets/movement/CollisionBubbles.h"
#include "galaxy/systems/GalaxySystem.h"

#include <array>
#include <cstdint>

namespace Tarv {

class GalaxySystemHost;

class DynamicsSystem final : public GalaxySystem {
public:
    // The frame periods of its passes, and of the full rebuild.
    static constexpr int32_t kShipPhysicsPeriod = 10;
    static constexpr int32_t kSmallCraftPhysicsPeriod = 10;
    static constexpr int32_t kFullRebuildPeriod = 100;
    static constexpr std::array kPasses{GalaxyPass::ShipPhysics, GalaxyPass::CollisionBubbles,
                                        GalaxyPass::SmallCraftPhysics};

    void RunPass(GalaxySystemHost& galaxy, GalaxyPass pass, int32_t frame) override;

    explicit DynamicsSystem(GalaxySystemHost& galaxy) : galaxy_(galaxy) {}
    DynamicsSystem(const DynamicsSystem&) = delete;
    DynamicsSystem& operator=(const DynamicsSystem&) = delete;

    void UpdateShipPhysics(float dt);
    void UpdateSmallCraftPhysics(float dt);
    // With fullRebuild, the look-ahead too.
    void UpdateCollisions(bool fullRebuild);
    // Room in the collision pass's storage for a body holding that many
    // entities.
    void Reserve(int32_t entities) override { scratch_.Reserve(static_cast<size_t>(entities)); }

private:
    GalaxySystemHost& galaxy_;
    CollisionScratch scratch_;
};

} // namespace Tarv
