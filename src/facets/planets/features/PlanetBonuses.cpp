/*
 * Holds the list of bonus entities on a planet and answers what they add up to. Each sum walks the
 * list, reaches a bonus's definition through its facet, skips entries without one, and counts the
 * rest only if the artifact level stage, asked of the host, is high enough. No total is stored, so
 * a change of stage shows in the next query.
 */
#include "facets/planets/features/PlanetBonuses.h"

#include "archive/ArchiveFields.h"
#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "facets/EntityReferences.h"
#include "facets/events/GameEvent.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/planets/IPlanetBonus.h"
#include "facets/planets/features/PlanetFeatureHost.h"
#include "files/StringSystem.h"
#include "foundation/math/FloatMath.h"
#include "foundation/text/Format.h"

namespace Tarv {

namespace {

const IPlanetBonusDefinition* BonusDefinition(const Entity* bonus)
{
    const IPlanetBonus* facet = bonus ? bonus->GetIPlanetBonus() : nullptr;
    return facet ? facet->GetDefinition() : nullptr;
}

} // namespace

void PlanetBonuses::QueueRemovalOfBonuses()
{
    // Removal is only queued here; an entry that is null or belongs to no galaxy is skipped.
    for (Entity* bonus : bonuses_) {
        if (bonus && bonus->galaxy)
            bonus->galaxy->QueueEntityRemoval(bonus);
    }
    bonuses_.Clear();
}

void PlanetBonuses::AddBonus(Entity* bonus)
{
    if (bonus)
        bonuses_.PushBack(bonus);
}

bool PlanetBonuses::IsActive(const Entity& bonus) const
{
    const IPlanetBonus* facet = bonus.GetIPlanetBonus();
    // A bonus that needs level 2 is inactive at stage 1 and active at stage 2 and above.
    return facet && host_.GetArtifactLevelStage() >= facet->upgradeLevelNeeded;
}

float PlanetBonuses::GetFloatBonus(PlanetBonusFloatType type) const
{
    float sum = 0.0f;
    for (const Entity* bonus : bonuses_) {
        const IPlanetBonusDefinition* definition = BonusDefinition(bonus);
        if (definition && IsActive(*bonus))
            sum += definition->GetFloatBonus(type);
    }
    return sum;
}

int32_t PlanetBonuses::GetIntBonus(PlanetBonusIntType type) const
{
    int32_t sum = 0;
    for (const Entity* bonus : bonuses_) {
        const IPlanetBonusDefinition* definition = BonusDefinition(bonus);
        // The total goes through WrappingAdd because overflow in a plain signed addition is
        // undefined.
        if (definition && IsActive(*bonus))
            sum = WrappingAdd(sum, definition->GetIntBonus(type));
    }
    return sum;
}

float PlanetBonuses::GetFloatBonusModifier(PlanetBonusFloatType type) const
{
    return ModifierFactor(GetFloatBonus(type));
}

bool PlanetBonuses::NotifyBonusesAtLevel(int32_t stage) const
{
    Entity& planet = host_.GetPlanetEntity();
    const int32_t local = planet.galaxy ? planet.galaxy->GetLocalPlayerIndex() : -1;
    // -1 means no local player and also no owner, so it is ruled out first; otherwise the two
    // would match on an unowned planet.
    const bool announce = local != -1 && local == host_.GetPlanetOwnerIndex();
    bool found = false;
    for (Entity* bonus : bonuses_) {
        const IPlanetBonus* facet = bonus ? bonus->GetIPlanetBonus() : nullptr;
        // Equality, not the at-least test of IsActive: bonuses from lower stages must not be
        // announced again.
        if (!facet || facet->upgradeLevelNeeded != stage)
            continue;
        // Set before the announce test, so the result does not depend on who the local player is.
        found = true;
        if (!announce || !facet->GetDefinition())
            continue;
        // Planets are named as empty until entities have display names.
        const std::u16string text =
            FormatStringChecked(GetStringSystem().GetString(u"IDS_GAMEMESSAGE_BONUSDISCOVERED"), u"%s%s",
                                GetStringSystem().GetString(facet->GetDefinition()->nameStringID.View()), u"");
        PostGameEvent(GameEvent::ConstructWithFocusEntity(GameEventType::BonusDiscovered, text, &planet));
    }
    return found;
}

void PlanetBonuses::FinishLoad()
{
    // An entry of the wrong kind adds nothing to the sums, but one listed twice would count twice.
    KeepEntitiesOnce(bonuses_, [](const Entity& entity) { return BonusDefinition(&entity) != nullptr; });
}

template <class Fields>
void PlanetBonuses::ArchiveFields(Fields& fields)
{
    ArchiveEntityReferences(fields, u"bonusesCount", bonuses_);
}

TARV_ARCHIVE_FIELDS_READ_WRITE_SUM(PlanetBonuses)

} // namespace Tarv
