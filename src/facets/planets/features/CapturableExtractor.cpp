/*
 * Searches a planet's resource asteroids for an extractor the player could capture and stops at
 * the first match. A planet without features, or a player who cannot be looked up, gives false.
 */
#include "facets/planets/features/CapturableExtractor.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/BuffCombatQueries.h"
#include "facets/BuffModifierTypes.h"
#include "facets/PlayerQueries.h"
#include "facets/planets/IResourceAsteroid.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/planets/state/IPlanet.h"

namespace Tarv {

bool HasCapturableExtractor(const Entity& planet, int32_t playerIndex)
{
    IPlanet* facet = const_cast<Entity&>(planet).GetIPlanet();
    const PlanetFeatures* features = facet ? facet->GetFeatures() : nullptr;
    const PlayerQueries* player =
        planet.galaxy ? GetPlayerQueries(planet.galaxy->GetPlayerEntity(playerIndex)) : nullptr;
    if (!features || !player)
        return false;
    // An asteroid may have no extractor, so each link of the chain is checked before the next.
    for (const Entity* asteroid : features->resources.ResourceAsteroids()) {
        const IResourceAsteroid* resource = asteroid ? asteroid->GetIResourceAsteroid() : nullptr;
        const Entity* extractor = resource ? resource->extractor : nullptr;
        // The buff flag and the lack of friendship must hold for the same extractor; ownership of
        // the planet plays no part.
        if (extractor && HasBuffFlag(*extractor, BuffEntityBoolModifierType::CanBeCaptured) &&
            !player->IsFriendlyToEntity(extractor))
            return true;
    }
    return false;
}

} // namespace Tarv
