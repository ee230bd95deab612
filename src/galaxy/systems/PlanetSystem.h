#pragma once
// Every half second, every planet in the galaxy's list order steps: the
// planet facet's own step (colonising, allegiance, culture loss, bombing
// loss, resources, upgrades, ruin, health), then its ship builder (capital
// ships, then frigates), then its scuttle countdown (a planet that runs out
// is abandoned). Then the players whose research detects ships arriving
// from hyperspace are listed at their planets (and, for the farther
// research, at the planets' neighbours). It stores nothing: its saved
// block is empty.

#include "archive/ArchiveFields.h"
#include "foundation/containers/ListKinds.h"
#include "galaxy/systems/GalaxySystem.h"

#include <array>
#include <cstdint>

namespace Tarv {

class EntityGalaxyCallback;
class GalaxySystemHost;

class PlanetSystem final : public EmptyRecord<>, public GalaxySystem {
public:
    static constexpr std::array kPasses{GalaxyPass::PlanetSystem};
    static constexpr GalaxyBlock kBlock = GalaxyBlock::PlanetSystem;

    void RunPass(GalaxySystemHost& galaxy, GalaxyPass pass, int32_t frame) override;

    static constexpr float kTimeStep = 0.5f;

    virtual ~PlanetSystem() = default;

    void Update(EntityGalaxyCallback& galaxy, const EntityList& planets, float dt);

private:
    static void RefreshHyperspaceDetectors(EntityGalaxyCallback& galaxy, const EntityList& planets);
};

} // namespace Tarv
