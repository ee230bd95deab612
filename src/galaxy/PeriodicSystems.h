#pragma once
// The systems the tick calls every frame that act every 50 frames with a
// step of 0.5 s: the planet modules (those whose construction is finished
// turn, trade, refine and count down, then every one scuttles), the stars'
// ship factories and the star bases. The planet-module system keeps the
// list of modules that registration fills and is saved as an empty block;
// the steps they run come with the facets they step.

#include "archive/ArchiveFields.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class PeriodicEntitySystem {
public:
    static constexpr int32_t kPeriod = 50;
    static constexpr float kTimeStep = 0.5f;

    // Whether the current frame is one these systems act on.
    static bool IsDue();
};

class PlanetModuleSystem final : public EmptyRecord<>, public PeriodicEntitySystem {
public:
    virtual ~PlanetModuleSystem() = default;

    EntityList modules;
};

} // namespace Tarv
