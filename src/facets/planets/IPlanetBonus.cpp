/*
 * Draws a bonus's stage from its definition's range; without a definition the level is 0 and
 * nothing is drawn.
 */
#include "facets/planets/IPlanetBonus.h"

#include "facets/planets/IPlanetBonusDefinition.h"
#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"

#include <algorithm>

namespace Tarv {

int32_t IPlanetBonus::GetBonusLevel() const
{
    return definition_ ? definition_->maxUpgradeLevelNeeded : 0;
}

void IPlanetBonus::RollUpgradeLevelNeeded(RandomStream& random)
{
    if (!definition_)
        return;
    const int32_t low = definition_->minUpgradeLevelNeeded;
    const int32_t high = definition_->maxUpgradeLevelNeeded;
    const float draw = random.NextFloat();
    const double span = static_cast<double>(high) - static_cast<double>(low) + 1.0;
    // With a range of 2 to 4 the span is 3: a draw of 0.5 gives 2 + 1 = 3, and a draw of 1.0 would
    // give 5, held to 4.
    upgradeLevelNeeded = std::min(low + TruncateToInt(static_cast<double>(draw) * span), high);
}

} // namespace Tarv
