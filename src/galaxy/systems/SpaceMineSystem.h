#pragma once
// The galaxy's mine pass, every 100 frames with a step of 1 s: each space
// mine's activation delay counts down while it is above 0, then its scuttle
// countdown steps. It saves nothing.

#include "foundation/containers/ListKinds.h"
#include "galaxy/systems/GalaxySystem.h"

#include <array>
#include <cstdint>

namespace Tarv {

class Entity;
class GalaxySystemHost;

class SpaceMineSystem final : public GalaxySystem {
public:
    static constexpr std::array kPasses{GalaxyPass::SpaceMines};

    void RunPass(GalaxySystemHost& galaxy, GalaxyPass pass, int32_t frame) override;

    static constexpr float kStepSeconds = 1.0f;

    // The galaxy's space mines, in the order they joined.
    static void Update(const EntityList& mines);
};

} // namespace Tarv
