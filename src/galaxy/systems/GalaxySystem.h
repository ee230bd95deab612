#pragma once
// One system of the galaxy, as the galaxy sees it. The galaxy keeps its
// systems in one table (GalaxySystems.h) and reaches them through loops
// over it: each pass of the schedule is run by the one system that names
// it, each block of the saved section is the one its system holds, the
// systems' terms make up their part of the sync checksum, and each entity
// joining or leaving the galaxy is shown to every system in the table's
// order, which takes it into or out of its own lists.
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

class Entity;
class GalaxySystemHost;

class GalaxySystem {
public:
    // One of its passes, on a frame that is a multiple of the pass's period.
    virtual void RunPass(GalaxySystemHost& galaxy, GalaxyPass pass, int32_t frame) = 0;
    // The entity joins the galaxy: the system lists it if it looks after
    // it. The galaxy is loading when a saved game is read.
    virtual void OnEntityAdded(GalaxySystemHost& /*galaxy*/, Entity& /*entity*/) {}
    // The entity leaves: for good with fullRemoval, or it has just died and
    // leaves the lists a dead entity does not stay in.
    virtual void OnEntityRemoved(GalaxySystemHost& /*galaxy*/, Entity& /*entity*/, bool /*fullRemoval*/) {}
    // Its term of the galaxy's full checksum, wrapping at 32 bits.
    virtual int32_t ChecksumPart() const { return 0; }
    // Room in its lists for that many entities, so that a galaxy within it
    // allocates nothing there as it grows.
    virtual void Reserve(int32_t /*entities*/) {}

protected:
    ~GalaxySystem() = default;
};

} // namespace Tarv
