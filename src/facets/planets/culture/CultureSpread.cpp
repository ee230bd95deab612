/*
 * Runs one culture step over the whole orbit system. Rates are cleared, spread from each body
 * along its lanes by a depth-first walk, and then turned into points by the connections. The walk
 * decides who holds a lane from the points of the step before, because points move only after all
 * spreading is done. The full-connection marks and the build-rate penalties read the new points
 * and so come last.
 */
#include "facets/planets/culture/CultureSpread.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/IPlayer.h"
#include "facets/PlayerLookup.h"
#include "facets/ResearchEnums.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/planets/IPlanetConnection.h"
#include "facets/planets/culture/OrbitBodyCulture.h"

#include <algorithm>

namespace Tarv {

namespace {

float SpreadDecayAdjustment(const Entity& body, int32_t playerIndex)
{
    const IPlayer* facet = GetPlayerAtIndex(body, playerIndex);
    return facet ? facet->GetResearchFloatModifier(ResearchFloatModifier::CultureSpreadDecayAdjustment) : 0.0f;
}

void MarkDominantPlayer(const IPlanetConnection& link)
{
    const int32_t dominant = GetDominantPlayerIndex(link.playerCultureInfoFromA, link.playerCultureInfoFromB);
    if (!IsNormalPlayerIndex(dominant))
        return;
    for (Entity* body : {link.endPointA, link.endPointB}) {
        if (IOrbitBody* orbitBody = body ? body->GetIOrbitBody() : nullptr)
            orbitBody->cultureInfo.doesPlayerHaveFullCultureConnectionArray[dominant] = true;
    }
}

} // namespace

void CultureSpread::Update(float dt, const EntityList& orbitBodies, const EntityList& connections,
                           int32_t cultureSpeed)
{
    // Propagate adds to the rates, so those of the last step have to be gone before any body
    // spreads.
    for (Entity* connection : connections)
        connection->GetIPlanetConnection()->ClearCultureRates();
    for (Entity* body : orbitBodies) {
        for (bool& flag : body->GetIOrbitBody()->cultureInfo.doesPlayerHaveFullCultureConnectionArray.values)
            flag = false;
    }
    for (Entity* body : orbitBodies) {
        const OrbitBodyCultureInfo& info = body->GetIOrbitBody()->cultureInfo;
        const int32_t player = info.highestCultureRatePlayerIndex;
        if (!IsNormalPlayerIndex(player))
            continue;
        path_.clear();
        // The rate may be 0 or negative once rivals are subtracted; Propagate then sends nothing.
        Propagate(*body, player, info.cultureRatePerConnectionPerPlayer[player]);
    }
    const GameplayConstants& constants = GetGameplayConstants();
    const float referenceLength = constants.cultureSpeed[cultureSpeed].cultureConnectionReferenceLength;
    for (Entity* connection : connections) {
        IPlanetConnection& link = *connection->GetIPlanetConnection();
        link.StepCulture(dt, referenceLength, constants.culture.cultureDecayRate);
        MarkDominantPlayer(link);
    }
    for (Entity* body : orbitBodies)
        UpdateEnemyCultureBuildRatePenalty(*body);
}

void CultureSpread::Propagate(Entity& body, int32_t playerIndex, float rate)
{
    // Ends the walk at a body already on the current path, which keeps loops of lanes finite. Only
    // the path counts, so a body may still be reached by several routes, each adding its rate.
    if (std::find(path_.begin(), path_.end(), &body) != path_.end())
        return;
    path_.push_back(&body);
    const CultureData& culture = GetGameplayConstants().culture;
    for (Entity* connection : body.GetIOrbitBody()->PhaseLaneConnections()) {
        IPlanetConnection* link = connection ? connection->GetIPlanetConnection() : nullptr;
        Entity* other = connection ? GetConnectionOtherEnd(*connection, body) : nullptr;
        PlayerCultureInfoWithLeader* end = link ? link->CultureFrom(&body) : nullptr;
        if (!end || !other || !other->GetIOrbitBody())
            continue;
        const float sent = std::max(0.0f, rate - GetCultureResistance(*other, playerIndex, rate));
        // Several bodies and routes can feed the same end, so the rate is added rather than set.
        end->records[playerIndex].cultureRate += sent;
        if (GetDominantPlayerIndex(link->playerCultureInfoFromA, link->playerCultureInfoFromB) != playerIndex)
            continue;
        const float kept = culture.culturePropagationPerc;
        // The adjustment wins back part of what would be lost: kept 0.5 with an adjustment of 0.2
        // gives 0.5 + 0.2 x 0.5 = 0.6, and never more than 1.
        const float share = std::min(1.0f, kept + SpreadDecayAdjustment(body, playerIndex) * (1.0f - kept));
        // The lane of arrival is left out of the split; at least 1 avoids dividing by 0 at a dead
        // end. A share of 0.6 of 4 sent to a body with three lanes passes on 2.4 / 2 = 1.2.
        const int32_t onward = std::max(1, other->GetIOrbitBody()->PhaseLaneConnections().Count() - 1);
        const float passed = share * sent / static_cast<float>(onward);
        if (passed > culture.minPropagatedCultureRate)
            Propagate(*other, playerIndex, passed);
    }
    // Leaves the path as the caller had it, so its remaining lanes may lead through this body
    // again.
    path_.pop_back();
}

} // namespace Tarv
