#pragma once
// The galaxy's frigate pass (every 100 frames): each frigate's scuttle
// countdown steps and it takes the mesh it qualifies for. It saves
// nothing: its block in the saved galaxy is empty.

#include "archive/ArchiveFields.h"
#include "foundation/containers/ListKinds.h"
#include "galaxy/systems/GalaxySystem.h"

#include <array>
#include <cstdint>

namespace Tarv {

class GalaxySystemHost;

class FrigateSystem final : public EmptyRecord<>, public GalaxySystem {
public:
    static constexpr std::array kPasses{GalaxyPass::Frigates};
    static constexpr GalaxyBlock kBlock = GalaxyBlock::FrigateSystem;

    void RunPass(GalaxySystemHost& galaxy, GalaxyPass pass, int32_t frame) override;

    void Update(const EntityList& frigates);
};

} // namespace Tarv
