#pragma once
// Steps every star base every 50 frames with a step of 0.5 s: its mesh,
// its upgrade queue while it is operational, and what its facets add. It
// saves nothing.

#include "galaxy/systems/GalaxySystem.h"
#include "galaxy/systems/PeriodicSystems.h"

#include <array>
#include <cstdint>

namespace Tarv {

class GalaxySystemHost;
class StarBaseSystem final : public PeriodicEntitySystem, public GalaxySystem {
public:
    static constexpr std::array kPasses{GalaxyPass::StarBases};

    void RunPass(GalaxySystemHost& galaxy, GalaxyPass pass, int32_t frame) override;

    // The galaxy's star bases, in the order they joined; acts on due frames
    // only.
    static void Update(const EntityList& starBases);
    // After a load: each star base keeps the upgrades that name it back.
    static void FinishLoad(const EntityList& starBases);
};

} // namespace Tarv
