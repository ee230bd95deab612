#pragma once
// The computer players' diplomacy as the rest of the game reaches it,
// installed while it lives: allies' requests go to the computer that plays
// the requestee, taunts to their sender's diplomacy, the happenings quests
// count to the quests' senders, and the quests' questions of happiness and
// distance to the players' diplomacy records.

#include "player/ComputerDiplomacyCallback.h"
#include "player/quests/QuestDiplomacyCallback.h"

#include <cstdint>

namespace Tarv {

class EntityGalaxyCallback;
class PlayerFacet;

class ComputerDiplomacy final : public ComputerDiplomacyCallback, public QuestDiplomacyCallback {
public:
    explicit ComputerDiplomacy(EntityGalaxyCallback& galaxy);
    ComputerDiplomacy(const ComputerDiplomacy&) = delete;
    ComputerDiplomacy& operator=(const ComputerDiplomacy&) = delete;
    ~ComputerDiplomacy() override;

    // ComputerDiplomacyCallback.
    void HandleAllyRequest(int32_t requesteeIndex, int32_t requesterIndex, int32_t requestType,
                           Entity* target) override;
    bool TrySendTaunt(int32_t senderIndex, TauntType kind, std::u16string_view argument) override;
    void OnResourcesGiven(int32_t giverIndex, int32_t receiverIndex, const Price& price) override;
    void OnEntityKilled(const Entity& entity, int32_t killerIndex) override;
    void OnPlanetBombed(int32_t bomberIndex, const Entity& planet) override;

    // QuestDiplomacyCallback.
    float GetHappiness(int32_t playerIndex, int32_t towardPlayerIndex) const override;
    void SetHappiness(int32_t playerIndex, int32_t towardPlayerIndex, float happiness) override;
    // Hops from the first player's planets to the second's nearest.
    float GetDistanceMeasure(int32_t fromPlayerIndex, int32_t toPlayerIndex) const override;

private:
    PlayerFacet* PlayerAt(int32_t playerIndex) const;
    template <class Visit>
    void ForEachPlayer(Visit visit) const;

    EntityGalaxyCallback& galaxy_;
    ComputerDiplomacyCallback* previous_ = nullptr;
};

} // namespace Tarv
