#pragma once
// What a planet's resources, bonuses, artifacts and ruin countdowns read of
// the planet that holds them. The planet answers it from the state it has
// today (its owner, its upgrade paths' current stages, its allegiance and
// bombing record), so these classes need not know the planet class.

#include "facets/planets/PlanetPopulationInfo.h"
#include "foundation/math/Vector3.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class EntityDefName;

class PlanetFeatureHost {
public:
    virtual Entity& GetPlanetEntity() = 0;
    // -1 while nobody owns the planet.
    virtual int32_t GetPlanetOwnerIndex() const = 0;
    virtual PlanetPopulationInfo GetPopulationInfo() const = 0;
    // What the current upgrade stages add to an income: 0 credits, 1
    // metal, 2 crystal.
    virtual float GetUpgradeResourceBonus(int32_t resource) const = 0;
    // The current stage of the ArtifactLevel upgrade path.
    virtual int32_t GetArtifactLevelStage() const = 0;
    // The highest ArtifactLevel stage the player has reached here; -1 for
    // none or a player outside the table.
    virtual int32_t GetHighestArtifactLevelStage(int32_t playerIndex) const = 0;
    virtual float GetAllegiance() const = 0;
    // Bombed recently enough to slow the population's growth.
    virtual bool IsRecentlyBombedForPopulation() const = 0;
    // A displacement along the planet's up axis drawn from the simulation's
    // stream, half as long for a space mine.
    virtual Vector3 GetRandomAxisOffset(int32_t moduleType) = 0;
    // The extractor of the name on the asteroid, owned by nobody and
    // capturable; null while the planet cannot build modules.
    virtual Entity* CreateNeutralExtractor(Entity& asteroid, std::u16string_view moduleName) = 0;
    virtual void BecomeRuined(int32_t ruinType) = 0;
    // A ship of the name for the player, spawned at the planet's ship
    // builder; null while the planet builds no ships.
    virtual Entity* SpawnShipForPlayer(EntityDefName& /*name*/, int32_t /*playerIndex*/) { return nullptr; }

protected:
    ~PlanetFeatureHost() = default;
};

} // namespace Tarv
