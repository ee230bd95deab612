#pragma once
// A player's computer brain, working on the player's saved AI record
// (PlayerAI): each AI update refreshes its view of the other players and
// its combat state and, while the computer plays the player, runs the
// mission planners and then the missions. It never issues commands: it
// acts on the facets and the player directly, inside the lockstep tick,
// drawing only from the shared random stream, so every peer decides alike.

#include "facets/constants/PlayerAISharedDef.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Tarv {

class PlayerFacet;

enum class AICombatState : int32_t { None = 0, EnemiesNearby = 1, Even = 2, Losing = 3, Winning = 4 };

std::u16string_view GetAICombatStateName(AICombatState state);

class ComputerPlayer {
public:
    static constexpr float kEnemiesNearbyDps = 10.0f;

    explicit ComputerPlayer(PlayerFacet& player) : player_(player) {}

    // One AI step.
    void Update();
    // Aggressive to Economic: the lobby's choice, else the offset drawn at
    // the start; always Aggressive for a player beyond the ten.
    AIStyle GetStyle() const;
    // The player has owned n planets at once, or (owning none yet) sees a
    // player with n, or the game has run more than the minutes.
    bool HasReachedPlanetCount(int32_t n, float minutes) const;
    // From the detected planet with the most damage per second at it.
    void UpdateCombatState();
    // "Player Owner Combat State: %s".
    std::u16string FormatCombatStateLine() const;

private:
    void UpdateSensorInfo();
    void RunPlanners();

    PlayerFacet& player_;
};

} // namespace Tarv
