/*
 * Hands out a list's sound names in turn, wrapping round at the end.
 */
#include "media/sound/SoundID.h"

#include <cstdint>
#include <cstdlib>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(SoundIDVector)

const SoundID& SoundIDVector::NextSoundID() const
{
    static const SoundID none;
    if (IsEmpty())
        return none;
    // With three entries and lastIndex 0 the calls give 1, 2, 0.
    lastIndex = static_cast<int32_t>(std::abs((int64_t{lastIndex} + 1) % Count()));
    return (*this)[lastIndex];
}

} // namespace Tarv
