#include "facets/constants/GameplayConstants.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/constants/GameOptions.h"
#include "foundation/math/FloatMath.h"

namespace Tarv {

GameplayConstants& GetGameplayConstants()
{
    static GameplayConstants constants;
    return constants;
}

float GetIncomeSpeedFactor(const Entity& entity)
{
    if (!entity.galaxy)
        return 1.0f;
    return ModifierFactor(
        GetGameplayConstants().incomeSpeed[entity.galaxy->GetGameOptions().incomeSpeed].incomeRateGameSpeedScalar);
}

} // namespace Tarv
