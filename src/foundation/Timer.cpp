#include "foundation/Timer.h"

namespace Tarv {

int64_t CounterToMilliseconds(int64_t count)
{
    static const int64_t frequency = Platform::HighResolutionFrequency();
    // Whole seconds and the rest apart, so count * 1000 cannot overflow.
    return count / frequency * 1000 + count % frequency * 1000 / frequency;
}

} // namespace Tarv
