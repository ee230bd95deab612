/*
 * Keeps a ring of ten per-frame totals beside a row of plain levels. Updates add into the slot at
 * frameIndex, and the averaged reads skip that slot because it is still filling.
 */
#include "particles/simulation/ParticleStats.h"

namespace Tarv {

namespace {

constexpr const char16_t* kCounterNames[ParticleStats::kCounterCount] = {
    u"Particle Pool - Max", u"Particle Pool - Used", u"Sim Pool - Max",
    u"Sim Pool - Used",     u"Sims Updated",         u"Particles Affected",
};

bool IsAveraged(int32_t counter)
{
    return counter == ParticleStats::kSimsUpdated || counter == ParticleStats::kParticlesAffected;
}

} // namespace

void ParticleStats::NextFrame()
{
    frameIndex = (frameIndex + 1) % kFrames;
    // The slot still holds totals from ten frames ago, and AddToFrame only adds to it.
    history[frameIndex] = ValueArray();
}

uint32_t ParticleStats::GetValue(int32_t counter) const
{
    if (counter < 0 || counter >= kCounterCount)
        return 0;
    if (!IsAveraged(counter))
        return current[counter];
    uint32_t sum = 0;
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        if (frame != frameIndex)
            sum += history[frame][counter];
    }
    // Nine slots are summed: 90 gives 10, while 8 gives 0.
    return sum / (kFrames - 1);
}

const char16_t* ParticleStats::GetName(int32_t counter)
{
    return counter >= 0 && counter < kCounterCount ? kCounterNames[counter] : nullptr;
}

ParticleStats& GetParticleStats()
{
    static ParticleStats stats;
    return stats;
}

} // namespace Tarv
