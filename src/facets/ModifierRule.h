#pragma once
// The modifier rule: a summed modifier m (research totals, buff sums,
// planet bonuses) scales a value by 1 + m when m is 0 or more and divides
// it by 1 - m below, so +1 doubles and -1 halves.

namespace Tarv {

inline float ModifierToMultiplier(float modifier)
{
    return modifier >= 0.0f ? 1.0f + modifier : 1.0f / (1.0f - modifier);
}

} // namespace Tarv
