#pragma once
// The computer players of one galaxy: the answers its missions ask of
// their players (MissionPlanner), the diplomacy the rest of the game
// reaches (ComputerDiplomacy) and the AI steps its AI update system runs
// (AIUpdateCallback): a player's AI update, a planet's forces, a normal
// player's alliance offers. Installed while it lives; whoever runs the
// galaxy's game makes one beside it.

#include "ai/diplomacy/ComputerDiplomacy.h"
#include "ai/player/MissionPlanner.h"
#include "galaxy/systems/AIUpdateCallback.h"

namespace Tarv {

class EntityGalaxyCallback;

class ComputerPlayers final : public AIUpdateCallback {
public:
    explicit ComputerPlayers(EntityGalaxyCallback& galaxy);
    ComputerPlayers(const ComputerPlayers&) = delete;
    ComputerPlayers& operator=(const ComputerPlayers&) = delete;
    ~ComputerPlayers() override;

    void UpdatePlanet(Entity& planet) override;
    void UpdatePlayer(Entity& player) override;
    // A computer player's treaty offers to the players it knows.
    void UpdateAllianceOffers(Entity& player) override;

    MissionPlanner& Planner() { return planner_; }

private:
    MissionPlanner planner_;
    ComputerDiplomacy diplomacy_;
    AIUpdateCallback* previous_ = nullptr;
};

} // namespace Tarv
