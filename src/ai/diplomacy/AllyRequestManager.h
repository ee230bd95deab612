#pragma once
// A computer player's answer to an ally asking it to attack or defend a
// planet, on its saved diplomacy record: it takes on one such mission at a
// time, when it is happy enough with the ally, happier with it than with
// the ally it already helps, the planet's owner is an enemy to attack or a
// friend to defend, and a path leads there. Its answers are taunts to the
// ally when the ally is the local player.

#include "facets/TauntType.h"

#include <cstdint>

namespace Tarv {

class Entity;
class PlayerDiplomacyRecord;
class PlayerFacet;

enum class AllyRequestType : int32_t { Attack = 0, Defend = 1, Cancel = 2 };

class AllyRequestManager {
public:
    static constexpr float kAttackHappiness = 0.75f;
    static constexpr float kDefendHappiness = 0.6f;
    // How much happier with the requester than with the owner of a planet
    // it attacks.
    static constexpr float kAttackHappinessMargin = 0.25f;

    explicit AllyRequestManager(PlayerFacet& player);

    void HandleRequest(int32_t requesterIndex, int32_t requestType, Entity* target);
    // The answer to the request: AllyRequestAccept or the rejection's
    // kind. Sends it when the requester is the local player.
    TauntType Evaluate(int32_t requesterIndex, int32_t requestType, Entity& target);
    // The mission held; null for none.
    Entity* HeldMission() const;

private:
    void StopHeldMission();
    void Answer(int32_t requesterIndex, TauntType kind);

    PlayerFacet& player_;
    PlayerDiplomacyRecord& record_;
};

} // namespace Tarv
