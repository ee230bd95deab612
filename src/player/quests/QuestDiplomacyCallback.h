#pragma once
// What a quest asks of the computer players' diplomacy: how happy one
// player is with another, and how far a player lies from another as the
// computer player measures it. The diplomacy of the computer players
// installs its answers; without them every player is indifferent (0)
// toward every other, a change of happiness is kept nowhere, and no
// distance is known (-1).

#include <cstdint>

namespace Tarv {

class QuestDiplomacyCallback {
public:
    // 0 to 1.
    virtual float GetHappiness(int32_t /*playerIndex*/, int32_t /*towardPlayerIndex*/) const { return 0.0f; }
    virtual void SetHappiness(int32_t /*playerIndex*/, int32_t /*towardPlayerIndex*/, float /*happiness*/) {}
    virtual float GetDistanceMeasure(int32_t /*fromPlayerIndex*/, int32_t /*toPlayerIndex*/) const { return -1.0f; }

protected:
    ~QuestDiplomacyCallback() = default;
};

// The installed diplomacy, or the indifferent one. Installing null restores
// the latter.
QuestDiplomacyCallback& GetQuestDiplomacy();
void SetQuestDiplomacy(QuestDiplomacyCallback* diplomacy);

} // namespace Tarv
