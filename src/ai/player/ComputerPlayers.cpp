/*
 * Passes each AI step of the galaxy to a short-lived object built for that planet or player. The
 * constructor installs this object and remembers the one before it, and the destructor puts that
 * one back, so nested instances must end in reverse order.
 */
#include "ai/player/ComputerPlayers.h"

#include "ai/diplomacy/PlayerDiplomacyAI.h"
#include "ai/planets/PlanetAI.h"
#include "ai/player/ComputerPlayer.h"
#include "entity/model/Entity.h"
#include "facets/DebugAISwitches.h"
#include "player/PlayerFacet.h"

namespace Tarv {

ComputerPlayers::ComputerPlayers(EntityGalaxyCallback& galaxy) : planner_(galaxy), diplomacy_(galaxy)
{
    previous_ = InstalledAIUpdate::Set(this);
}

ComputerPlayers::~ComputerPlayers()
{
    InstalledAIUpdate::Set(previous_);
}

void ComputerPlayers::UpdatePlanet(Entity& planet)
{
    PlanetAI(planet).Update();
}

void ComputerPlayers::UpdatePlayer(Entity& player)
{
    if (PlayerFacet* facet = GetPlayerFacet(&player))
        ComputerPlayer(*facet).Update();
}

void ComputerPlayers::UpdateAllianceOffers(Entity& player)
{
    PlayerFacet* facet = GetPlayerFacet(&player);
    // Player steps run unconditionally, but offers need these tests here because this path
    // bypasses ComputerPlayer.
    if (facet && facet->ai.isPlayerAIControlActive && !facet->IsOutOfGame() && !GetDebugAISwitches().aiDisabled)
        PlayerDiplomacyAI(*facet).UpdateAllianceOffers();
}

} // namespace Tarv
