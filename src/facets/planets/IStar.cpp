/*
 * Picks the skybox mesh a star shows. The constructor draws at once from the presentation stream;
 * a later call to ChooseSkybox draws again and overwrites both names. The settings decide which of
 * the definition's lists are candidates, and ArchiveState saves the result, so the choice itself
 * is stored rather than the draw.
 */
#include "facets/planets/IStar.h"

#include "archive/ArchiveFields.h"
#include "facets/planets/IStarDefinition.h"
#include "files/Settings.h"
#include "foundation/Core.h"

#include <vector>

namespace Tarv {

IStar::IStar(const IStarDefinition* definition) : definition_(definition)
{
    ChooseSkybox(false);
}

void IStar::ChooseSkybox(bool useSimulationStream)
{
    RandomStream& random =
        useSimulationStream ? GetCore().SynchronisedRandom() : GetCore().PresentationRandom();
    const Settings& settings = GetSettings();
    // Room for both lists when full: 10 coloured and 10 deep-space names.
    FixedVector<const FixedString<256>*, 2 * IStarDefinition::kMaxSkyboxMeshNames> candidates;
    const FixedString<256>* firstDeepSpace = nullptr;
    if (definition_) {
        if (settings.GetBool(kSettingUseColoredSkybox)) {
            for (const FixedString<256>& name : definition_->coloredSkyboxMeshNames)
                candidates.PushBack(&name);
        }
        // Noted even when the deep-space setting is off, because the properties name falls back to
        // it.
        if (!definition_->deepSpaceSkyboxMeshNames.IsEmpty())
            firstDeepSpace = &definition_->deepSpaceSkyboxMeshNames[0];
        if (settings.GetBool(kSettingUseDeepSpaceSkybox)) {
            for (const FixedString<256>& name : definition_->deepSpaceSkyboxMeshNames)
                candidates.PushBack(&name);
        }
    }
    if (candidates.IsEmpty()) {
        skyboxMeshName = FixedString<256>();
        skyboxMeshNameForProperties = firstDeepSpace ? *firstDeepSpace : FixedString<256>();
        // Settings can leave one peer without candidates while another has some; this spent draw
        // stands in for the one below.
        if (useSimulationStream)
            random.NextFloat();
        return;
    }
    skyboxMeshName = *candidates[random.RandomIndex(candidates.Count())];
    skyboxMeshNameForProperties = skyboxMeshName;
}

template <class Fields>
void IStar::ArchiveState(Fields& fields)
{
    fields(u"skyboxMeshName", skyboxMeshName);
    fields(u"skyboxMeshNameForProperties", skyboxMeshNameForProperties);
    fields(u"planetExtentsRadius", planetExtentsRadius);
}

TARV_ARCHIVED_STATE(IStar)

} // namespace Tarv
