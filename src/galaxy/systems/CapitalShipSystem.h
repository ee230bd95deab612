#pragma once
// The galaxy's capital-ship pass (every 100 frames): each capital ship's
// scuttle countdown steps, it takes the mesh of its level, and a bought
// level whose time has run arrives. It saves nothing: its block in the
// saved galaxy is empty.

#include "archive/ArchiveFields.h"
#include "foundation/containers/ListKinds.h"
#include "galaxy/systems/GalaxySystem.h"

#include <array>
#include <cstdint>

namespace Tarv {

class GalaxySystemHost;

class CapitalShipSystem final : public EmptyRecord<>, public GalaxySystem {
public:
    static constexpr std::array kPasses{GalaxyPass::CapitalShips};
    static constexpr GalaxyBlock kBlock = GalaxyBlock::CapitalShipSystem;

    void RunPass(GalaxySystemHost& galaxy, GalaxyPass pass, int32_t frame) override;

    // One completed purchase per ship and pass.
    void Update(const EntityList& capitalShips);
};

} // namespace Tarv
