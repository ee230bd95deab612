/*
 * Keeps a set of elevator visuals per planet id and draws those that pass a visibility filter.
 * Draw walks the renderer's planet list, VisualsFor returns the cached set or builds one, and the
 * planet's traffic count is split by kind and handed over before the set draws itself. The
 * renderer's planet list must be filled beforehand, because no planets are gathered here.
 */
#include "galaxy/view/PlanetElevatorViews.h"

#include "entity/model/Entity.h"
#include "facets/IPlayerOwned.h"
#include "facets/PlayerQueries.h"
#include "facets/planets/state/IPlanet.h"
#include "files/Settings.h"
#include "galaxy/Galaxy.h"
#include "media/scene/EntityMeshRenderer.h"
#include "player/race/IPlayerDef.h"
#include "player/PlayerFacet.h"

namespace Tarv {

namespace {

// The local player detects the planet; everything is seen without one.
bool IsDetectedLocally(const Entity& planet, const Galaxy& galaxy)
{
    const int32_t local = galaxy.GetLocalPlayerIndex();
    if (local < 0)
        return true;
    // A local index whose player has no queries hides the planet, whereas a negative index shows
    // it.
    const PlayerQueries* player = GetPlayerQueries(galaxy.GetPlayerEntity(local));
    return player && player->CanSeeEntity(planet);
}

// The traffic dealt over the kinds: item i goes to kind i mod 7.
void DealTraffic(int32_t count, int32_t (&kinds)[kElevatorKindCount])
{
    // The caller passes an uninitialised array, so the counts must start from zero here.
    for (int32_t& kind : kinds)
        kind = 0;
    // With seven kinds, a count of 9 gives kinds 0 and 1 two items each and the rest one; a count
    // of zero or less leaves them all at zero.
    for (int32_t item = 0; item < count; ++item)
        ++kinds[item % kElevatorKindCount];
}

} // namespace

void PlanetElevatorViews::Draw(EntityMeshRenderer& renderer, const Galaxy& galaxy)
{
    if (!data_ || !GetSettings().GetBool(kSettingShowElevators))
        return;
    for (Entity* planet : renderer.List(EntityMeshRenderer::kPlanetList)) {
        const IPlanet* facet = planet->GetIPlanet();
        const IPlayerOwned* owned = planet->GetIPlayerOwned();
        // Negative owners stop here, so VisualsFor only gets indices of zero or more. A skipped
        // planet keeps its cached visuals.
        if (!facet || !owned || owned->GetPlayerIndex() < 0 || !IsDetectedLocally(*planet, galaxy))
            continue;
        ElevatorVisuals* visuals = VisualsFor(*planet, owned->GetPlayerIndex(), galaxy);
        if (!visuals)
            continue;
        int32_t kinds[kElevatorKindCount];
        DealTraffic(facet->GetTrafficCount(), kinds);
        visuals->SetCounts(kinds);
        visuals->Draw(renderer);
    }
}

const ElevatorVisuals* PlanetElevatorViews::Find(int32_t planetId) const
{
    const auto found = planets_.find(planetId);
    return found == planets_.end() ? nullptr : found->second.visuals.get();
}

ElevatorVisuals* PlanetElevatorViews::VisualsFor(Entity& planet, int32_t owner, const Galaxy& galaxy)
{
    // The first lookup inserts a record with no visuals, so the test below fails and a set is
    // built.
    PlanetBuildings& buildings = planets_[planet.id];
    if (buildings.visuals && buildings.owner == owner)
        return buildings.visuals.get();
    // A new owner builds anew, with its own race's buildings.
    buildings.owner = owner;
    // This destroys the previous owner's set, so a pointer got earlier from Find for this planet
    // is no longer valid.
    buildings.visuals = std::make_unique<ElevatorVisuals>(*data_, planet);
    const PlayerFacet* player = GetPlayerFacet(galaxy.GetPlayerEntity(owner));
    // Without a race the set is still cached, with no meshes loaded, and this is not tried again
    // until the owner changes or the views are cleared.
    if (player && player->Race())
        buildings.visuals->LoadMeshes(player->Race()->planetElevatorData.meshNames);
    return buildings.visuals.get();
}

} // namespace Tarv
