/*
 * Advances a planet's upgrade paths and answers what their stages are worth. The constructor binds
 * each path to the planet, the callback and its own definition before anything else uses it.
 * Update picks one path afresh on each call and hands it the whole time step. The slot and
 * constructor queries read stage definitions through GetPath, then add bonuses only while the
 * planet has an owner.
 */
#include "facets/planets/PlanetUpgrade.h"

#include "archive/ArchiveFields.h"
#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/planets/PlanetUpgradeCallback.h"
#include "facets/planets/PlanetUpgradeDef.h"
#include "foundation/CheckSum.h"

#include <limits>

namespace Tarv {

PlanetUpgrade::PlanetUpgrade(Entity& planet, PlanetUpgradeCallback& callback, const PlanetUpgradeDef& definition)
    : planet_(planet), callback_(callback)
{
    for (int32_t i = 0; i < kPathCount; ++i)
        paths[i].Bind(planet, callback, definition.paths[i]);
}

PlanetUpgradePath& PlanetUpgrade::GetPath(PlanetUpgradePathType type)
{
    const int32_t index = static_cast<int32_t>(type);
    // An index out of range falls back to path 0, so a bad type reads or changes that path and not
    // memory past the array.
    return paths[index >= 0 && index < kPathCount ? index : 0];
}

const PlanetUpgradePath& PlanetUpgrade::GetPath(PlanetUpgradePathType type) const
{
    // Casting const away is sound here because the other overload only picks an element and
    // changes nothing.
    return const_cast<PlanetUpgrade&>(*this).GetPath(type);
}

bool PlanetUpgrade::IsOwned() const
{
    return GetEntityPlayerIndex(&planet_) != -1;
}

void PlanetUpgrade::Update(float dt)
{
    // A time equal to the largest float is never chosen.
    float oldest = std::numeric_limits<float>::max();
    PlanetUpgradePath* chosen = nullptr;
    for (PlanetUpgradePath& path : paths) {
        if (path.queuedStageCount <= 0)
            continue;
        // The entry at the current stage is the purchase time of the next stage to build.
        const float bought = path.queuedTimes[path.currentStage];
        // Strictly less, so a tie stays with the earlier path: times 12, 8 and 8 choose the
        // second.
        if (bought < oldest) {
            oldest = bought;
            chosen = &path;
        }
    }
    // Null when no path has a stage queued; the step then does nothing.
    if (chosen)
        chosen->UpdateProgress(dt);
}

void PlanetUpgrade::OnOwnerChanged(int32_t oldOwnerIndex)
{
    for (PlanetUpgradePath& path : paths)
        path.OnOwnerChanged(oldOwnerIndex);
}

float PlanetUpgrade::GetMaxModuleSlotCount(int32_t slotType, bool includeQueued) const
{
    using enum PlanetUpgradePathType;
    if (slotType != 0 && slotType != 1)
        return 0.0f;
    const PlanetUpgradePath& path = GetPath(slotType == 0 ? CivilianModules : TacticalModules);
    const PlanetUpgradePathStageDef& stage = includeQueued ? path.GetQueuedStageDef() : path.GetCurrentStageDef();
    // The guard above keeps the type at 0 or 1, as it also indexes this array.
    float slots = stage.maxModuleSlotCount[slotType];
    // Bonus and research add whole slots to the stage's figure: 4 with 1 and 2 gives 7. An unowned
    // planet keeps the bare 4.
    if (IsOwned()) {
        slots += callback_.GetFloatBonus(slotType == 0 ? PlanetBonusFloatType::AdditiveSlotsCivilian
                                                       : PlanetBonusFloatType::AdditiveSlotsTactical);
        slots += OwnerResearchFloat(planet_, slotType == 0 ? ResearchFloatModifier::PlanetSlotsCivilianIncrease
                                                           : ResearchFloatModifier::PlanetSlotsTacticalIncrease);
    }
    return slots;
}

int32_t PlanetUpgrade::GetMaxModuleConstructorCount() const
{
    using enum PlanetUpgradePathType;
    // Both module paths contribute to one shared count, and research plays no part in it.
    int32_t count = GetPath(CivilianModules).GetCurrentStageDef().maxModuleConstructorCount +
                    GetPath(TacticalModules).GetCurrentStageDef().maxModuleConstructorCount;
    if (IsOwned())
        count += callback_.GetIntBonus(PlanetBonusIntType::ModuleConstructors);
    return count;
}

float PlanetUpgrade::GetResourceBonus(int32_t resource) const
{
    using enum PlanetUpgradePathType;
    const PlanetUpgradePathStageDef& home = GetPath(Home).GetCurrentStageDef();
    // Credits add up two paths, Population and Home; metal and crystal come from Home alone.
    if (resource == 0)
        return GetPath(Population).GetCurrentStageDef().GetResourceBonus(0) + home.GetResourceBonus(0);
    return resource == 1 || resource == 2 ? home.GetResourceBonus(resource) : 0.0f;
}

template <class Fields>
void PlanetUpgrade::ArchiveFields(Fields& fields)
{
    // Each label comes from the path's own type, not from its position in the array.
    for (PlanetUpgradePath& path : paths)
        fields(EnumValueLabel(u"path:", path.GetType()).View(), path);
}

TARV_ARCHIVE_FIELDS_READ_WRITE_SUM(PlanetUpgrade)

} // namespace Tarv
