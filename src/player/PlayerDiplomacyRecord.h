#pragma once
// The computer player's diplomacy as its saved record keeps it: how happy
// it is with each player and when it last offered each a treaty, when each
// kind of taunt last reached this player and when it last sent one itself,
// when it next weighs treaties and quests, the quests it has sent and when
// each receiver's last one ended, and the mission it runs on an ally's
// request. The diplomacy (src/ai/diplomacy) works on this record.

#include "archive/ArchiveFields.h"
#include "facets/EntityReferences.h"
#include "facets/PerNormalPlayerArray.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/ListKinds.h"
#include "facets/TauntType.h"

#include <cstdint>

namespace Tarv {

class Entity;

class DiplomacyPlayerInfo final : public ArchivedRecord<DiplomacyPlayerInfo> {
public:
    // 0 to 1.
    float happiness = 0.0f;
    // Game seconds.
    float lastOfferTime = 0.0f;

private:
    friend ArchivedRecord<DiplomacyPlayerInfo>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"happiness", happiness);
        fields(u"lastOfferTime", lastOfferTime);
    }
};
// Read and Write are made in PlayerDiplomacyRecord.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(DiplomacyPlayerInfo)

// What other players did to this one that moves its happiness with them.
enum class HappinessEvent : int32_t {
    ModuleDestroyed = 4,
    FrigateDestroyed = 5,
    CapitalShipDestroyed = 6,
    PlanetDestroyed = 7,
};

class PlayerDiplomacyRecord final : public ArchivedRecord<PlayerDiplomacyRecord> {
public:
    static constexpr int32_t kTauntKindCount = EnumCount<TauntType>();

    PlayerDiplomacyRecord();

    // One record per player of the game, all indifferent (game start).
    void SetPlayerCount(int32_t count);
    // 0 for an index with no record.
    float GetHappiness(int32_t playerIndex) const;
    // Clamped to 0..1; nothing for -1 or an index without a record.
    void SetHappiness(int32_t playerIndex, float value);
    // Nothing toward the player itself (selfIndex).
    void AddHappiness(int32_t selfIndex, int32_t playerIndex, float delta);
    void AddHappinessForEvent(int32_t selfIndex, int32_t playerIndex, int32_t eventKind);
    // -0.02 a module, -0.01 a frigate, -0.2 a capital ship, -0.15 a planet
    // brought to nothing; 0 for the other kinds.
    static float HappinessChangeForEvent(int32_t eventKind);
    DiplomacyPlayerInfo* InfoFor(int32_t playerIndex);

    // After a load: saved state is outside data. The records are cut to
    // the game's players and their values brought into range; a quest that
    // is not this player's, or is named twice, leaves the list, and a
    // request mission that is not this player's is forgotten.
    void RepairAfterLoad(int32_t playerIndex, int32_t playerCount);
    // A quest or the request mission leaving the galaxy is forgotten.
    void OnEntityRemoved(const Entity& entity);

    DynamicVector<DiplomacyPlayerInfo> playerInfos;
    // Game seconds at which this player last received each taunt kind.
    FixedArray<float, kTauntKindCount> tauntTime;
    float lastTauntTime = 0.0f;
    float nextTimeToUpdateAlliances = 0.0f;
    float nextTimeToUpdateQuestsAndTaunts = 0.0f;
    // The quests sent and not yet cleaned up.
    EntityList sentQuests;
    // Per receiver, when its last quest ended; -1 for never.
    FloatPerNormalPlayerArray sentQuestTimes;
    // The attack or defence mission run for an ally; null for none.
    Entity* allyRequestMission = nullptr;

private:
    friend ArchivedRecord<PlayerDiplomacyRecord>;
    // The taunt times are no simulation state: taunts are addressed to
    // the local player alone, so they are saved and not summed.
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"playerInfoCount", u"playerInfo", playerInfos);
        fields.NotSummed(u"tauntTimeCount", u"tauntTime", tauntTime);
        fields.NotSummed(u"lastTauntTime", lastTauntTime);
        fields(u"nextTimeToUpdateAlliances", nextTimeToUpdateAlliances);
        fields(u"nextTimeToUpdateQuestsAndTaunts", nextTimeToUpdateQuestsAndTaunts);
        if constexpr (Fields::kReading)
            sentQuests.Clear();
        ArchiveEntityReferences(fields, u"sentQuests", sentQuests);
        fields(u"sentQuestTimes", sentQuestTimes);
        ArchiveEntityReference(fields, u"mission", allyRequestMission);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerDiplomacyRecord)

} // namespace Tarv
