#pragma once
// The particle page of the debug overlay: the six counters, the running
// simulations summed per definition (most particles first), and the
// definitions that have cost most (instances x update time). At most ten
// rows of each list are shown.

#include "foundation/DebugTextRender.h"

namespace Tarv {

class ParticleSimulationDefinition;

// One row of the lists.
struct CombinedParticleSimulationStats {
    const ParticleSimulationDefinition* definition = nullptr;
    int32_t instances = 0;
    int32_t particleCount = 0;
    float updateTime = 0.0f; // seconds
};

void CollectParticleReport(DebugTextRender::StringList& lines);
// Draws the page at (5, 10) in one block.
void DrawParticleReport();

} // namespace Tarv
