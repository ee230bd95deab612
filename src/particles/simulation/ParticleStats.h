#pragma once
// Six counters of the particle system for the debug overlay: the sizes and
// use of the two pools as they stand, and the simulations updated and
// particles they held, averaged over the nine frames before the current
// one. The particle system records them on each update; the overlay moves
// to the next frame.

#include "foundation/containers/FixedArray.h"

#include <cstdint>

namespace Tarv {

class ParticleStats {
public:
    enum Counter : int32_t {
        kParticlePoolMax = 0,
        kParticlePoolUsed = 1,
        kSimPoolMax = 2,
        kSimPoolUsed = 3,
        kSimsUpdated = 4,       // averaged
        kParticlesAffected = 5, // averaged
        kCounterCount = 6,
    };
    using ValueArray = FixedArray<uint32_t, kCounterCount>;
    static constexpr int32_t kFrames = 10;

    // The next history slot, emptied, takes this frame's values.
    void NextFrame();
    // A level as it stands, or an average over the other nine frames
    // (integer division).
    uint32_t GetValue(int32_t counter) const;
    // Null for a number that names no counter.
    static const char16_t* GetName(int32_t counter);

    void SetLevel(int32_t counter, uint32_t value) { current[counter] = value; }
    void AddToFrame(int32_t counter, uint32_t amount) { history[frameIndex][counter] += amount; }

    FixedArray<ValueArray, kFrames> history;
    ValueArray current;
    int32_t frameIndex = 0;
};

ParticleStats& GetParticleStats();

} // namespace Tarv
