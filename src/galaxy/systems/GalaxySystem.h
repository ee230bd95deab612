#pragma once
// One system of the galaxy, as the galaxy sees it. The galaxy keeps its
// systems in one table (GalaxySystems.h) and reaches them through loops
// over it: each pass of the schedule is run by the one system that names
// it, each block of the saved section is the one its system holds, and the
// systems' terms make up their part of the sync checksum.
//
// A system names its passes, and the block it holds if any, in its class,
// so that the table checks at compile time that no pass or block has two:
//
//     static constexpr std::array kPasses{GalaxyPass::SensorUpdate, GalaxyPass::SensorStagger};
//     static constexpr GalaxyBlock kBlock = GalaxyBlock::SensorSystem;

#include "galaxy/systems/GalaxyBlock.h"
#include "galaxy/systems/GalaxyPass.h"

#include <cstdint>

namespace Tarv {

class GalaxySystemHost;

class GalaxySystem {
public:
    // One of its passes, on a frame that is a multiple of the pass's period.
    virtual void RunPass(GalaxySystemHost& galaxy, GalaxyPass pass, int32_t frame) = 0;
    // Its term of the galaxy's full checksum, wrapping at 32 bits.
    virtual int32_t ChecksumPart() const { return 0; }

protected:
    ~GalaxySystem() = default;
};

} // namespace Tarv
