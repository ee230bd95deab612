/*
 * Answers two questions for the culture code: which star bases a player owns at a body, read from
 * that player's record of it, and how fast one spreads culture, summed from its upgrades. Missing
 * facets or records give null or zero.
 */
#include "galaxy/StarBaseCultureSources.h"

#include "entity/model/Entity.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/planets/culture/CultureSourceCallback.h"
#include "facets/production/IStarBase.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"

namespace Tarv {

namespace {

class StarBaseCultureSources final : public CultureSourceCallback {
public:
    const EntityList* GetOwnedStarBases(const Entity& body, int32_t playerIndex) const override
    {
        const IOrbitBody* orbitBody = body.GetIOrbitBody();
        const PlayerOrbitBodyInfo* record = orbitBody ? orbitBody->Knowledge().GetPlayerInfo(playerIndex) : nullptr;
        // Points into the record itself, so the list lives only as long as the record does.
        return record ? &record->ownedStarBases : nullptr;
    }
    float GetStarBaseCultureSpreadRate(const Entity& starBase) const override
    {
        const IStarBase* facet = starBase.GetIStarBase();
        return facet ? facet->GetUpgradePropertyTotal(false, StarBaseUpgradePropertyType::CultureSpreadRate) : 0.0f;
    }
};

} // namespace

void InstallStarBaseCultureSources()
{
    // Static because the callback is registered by address and must outlive this call; the
    // comparison makes a repeated install do nothing.
    static StarBaseCultureSources sources;
    if (&GetCultureSources() != &sources)
        SetCultureSourceCallback(&sources);
}

} // namespace Tarv
