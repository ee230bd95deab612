#pragma once
// The systems the tick calls every frame that act every 50 frames with a
// step of 0.5 s: the planet modules (galaxy/systems/PlanetModuleSystem.cpp), the
// stars' ship factories and the star bases. The planet-module system keeps
// the list of modules that registration fills and is saved as an empty
// block.

#include "archive/ArchiveFields.h"
#include "entity/model/IndexedEntityList.h"
#include "foundation/containers/ListKinds.h"
#include "galaxy/systems/GalaxySystem.h"

#include <array>
#include <cstdint>

namespace Tarv {

class GalaxySystemHost;

class PeriodicEntitySystem {
public:
    static constexpr int32_t kPeriod = 50;
    static constexpr float kTimeStep = 0.5f;

    // Whether the current frame is one these systems act on.
    static bool IsDue();
};

class PlanetModuleSystem final : public EmptyRecord<>, public PeriodicEntitySystem, public GalaxySystem {
public:
    static constexpr std::array kPasses{GalaxyPass::PlanetModules};
    static constexpr GalaxyBlock kBlock = GalaxyBlock::PlanetModuleSystem;

    void RunPass(GalaxySystemHost& galaxy, GalaxyPass pass, int32_t frame) override;
    void OnEntityAdded(GalaxySystemHost& galaxy, Entity& entity) override;
    void Reserve(int32_t entities) override { modules.Reserve(entities); }
    void OnEntityRemoved(GalaxySystemHost& galaxy, Entity& entity, bool fullRemoval) override;

    virtual ~PlanetModuleSystem() = default;

    // On due frames: each module that is alive and built picks its mesh
    // and, while it works, turns (at its target, toward or away from its
    // planet, or about its axis); then every module's scuttle countdown
    // runs.
    void Update();
    // One module's step over dt, whatever the frame.
    static void StepModule(Entity& module, float dt);

    IndexedEntityList modules;
};

} // namespace Tarv
