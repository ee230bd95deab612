/*
 * Owns the single GameplayConstants instance and makes the archive code of the records its header
 * declares. The income factor joins that instance with the options of the entity's galaxy.
 */
#include "facets/constants/GameplayConstants.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/constants/GameOptions.h"
#include "foundation/math/FloatMath.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(EconomyData)
TARV_ARCHIVED_RECORD_MADE_HERE(PlanetData)
TARV_ARCHIVED_RECORD_MADE_HERE(PerExperienceLevelData)
TARV_ARCHIVED_RECORD_MADE_HERE(CapitalShipData)
TARV_ARCHIVED_RECORD_MADE_HERE(CultureData)
TARV_ARCHIVED_RECORD_MADE_HERE(EffectData)
TARV_ARCHIVED_RECORD_MADE_HERE(OrbitBodyData)
TARV_ARCHIVED_RECORD_MADE_HERE(StarBaseData)
TARV_ARCHIVED_RECORD_MADE_HERE(VisibilityDistanceData)
TARV_ARCHIVED_RECORD_MADE_HERE(PhysicsData)
TARV_ARCHIVED_RECORD_MADE_HERE(AIData)
TARV_ARCHIVED_RECORD_MADE_HERE(GameplayConstants)

GameplayConstants& GetGameplayConstants()
{
    static GameplayConstants constants;
    return constants;
}

float GetIncomeSpeedFactor(const Entity& entity)
{
    if (!entity.galaxy)
        return 1.0f;
    // The income setting picks the record, and the records' operator[] clamps it first: 1 takes
    // the Normal record, 5 takes the last one, Fast.
    return ModifierFactor(
        GetGameplayConstants().incomeSpeed[entity.galaxy->GetGameOptions().incomeSpeed].incomeRateGameSpeedScalar);
}

} // namespace Tarv
