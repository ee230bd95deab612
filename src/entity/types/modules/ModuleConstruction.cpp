/*
 * Keeps two progress samples and moves the shown progress from one to the other, one sample
 * interval late.
 */
#include "entity/types/modules/ModuleConstruction.h"

#include "foundation/CheckSum.h"
#include "foundation/GameClock.h"

#include <algorithm>

namespace Tarv {

void ModuleConstruction::MarkFinished()
{
    const auto now = static_cast<float>(GetGameTime());
    isConstructionFinished = true;
    prevConstructionPerc = 1.0f;
    nextConstructionPerc = 1.0f;
    prevConstructionPercTime = now;
    nextConstructionPercTime = now;
}

float ModuleConstruction::GetConstructionPerc() const
{
    if (isConstructionFinished)
        return 1.0f;
    const float interval = nextConstructionPercTime - prevConstructionPercTime;
    // Equal times would divide by zero; written as a negation, the test also catches a NaN.
    if (!(interval > 0.0f))
        return 0.0f;
    // Samples of 0.2 at time 10 and 0.4 at time 12 show 0.3 at time 13, and 0.4 from time 14 on.
    const float t = std::min((static_cast<float>(GetGameTime()) - nextConstructionPercTime) / interval, 1.0f);
    return prevConstructionPerc + (nextConstructionPerc - prevConstructionPerc) * t;
}

int32_t ModuleConstruction::ComputeCheckSum() const
{
    return CheckSumTotal()
        .AddFloat(prevConstructionPerc)
        .AddFloat(nextConstructionPerc)
        .AddFloat(prevConstructionPercTime)
        .AddFloat(nextConstructionPercTime)
        .Add(isConstructionFinished ? 1 : 0)
        .Value();
}

} // namespace Tarv
