/*
 * Keeps a computer player's happiness with each other player between 0 and 1 and mends the record
 * after a load. Events pass through AddHappiness to SetHappiness, which clamps the result.
 * SetPlayerCount has to make the records first, since a write to an index without one is dropped.
 * The entities referred to are not owned, so OnEntityRemoved must hear of each that leaves.
 */
#include "player/PlayerDiplomacyRecord.h"

#include "entity/model/Entity.h"
#include "facets/orders/IMission.h"
#include "player/quests/IQuest.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(DiplomacyPlayerInfo)
TARV_ARCHIVED_RECORD_MADE_HERE(PlayerDiplomacyRecord)

namespace {

// NaN is tested first because std::clamp would hand it back unchanged; an infinity ends at 0 or 1.
float ClampedHappiness(float value)
{
    // A saved NaN is no happiness at all.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

float FiniteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

PlayerDiplomacyRecord::PlayerDiplomacyRecord()
{
    for (float& time : sentQuestTimes.values)
        time = -1.0f;
}

void PlayerDiplomacyRecord::SetPlayerCount(int32_t count)
{
    playerInfos.Clear();
    for (int32_t i = 0; i < count; ++i)
        playerInfos.PushBack();
}

DiplomacyPlayerInfo* PlayerDiplomacyRecord::InfoFor(int32_t playerIndex)
{
    return playerIndex >= 0 && playerIndex < playerInfos.Count() ? &playerInfos[playerIndex] : nullptr;
}

float PlayerDiplomacyRecord::GetHappiness(int32_t playerIndex) const
{
    // InfoFor changes nothing and the result is only read, so the cast leaves the record as it
    // was.
    const DiplomacyPlayerInfo* info = const_cast<PlayerDiplomacyRecord*>(this)->InfoFor(playerIndex);
    return info ? info->happiness : 0.0f;
}

void PlayerDiplomacyRecord::SetHappiness(int32_t playerIndex, float value)
{
    if (DiplomacyPlayerInfo* info = InfoFor(playerIndex))
        info->happiness = ClampedHappiness(value);
}

void PlayerDiplomacyRecord::AddHappiness(int32_t selfIndex, int32_t playerIndex, float delta)
{
    // The sum is clamped, so excess is lost: 0.1 less 0.2 for a capital ship gives 0, and a later
    // gain starts from there.
    if (playerIndex != selfIndex)
        SetHappiness(playerIndex, GetHappiness(playerIndex) + delta);
}

float PlayerDiplomacyRecord::HappinessChangeForEvent(int32_t eventKind)
{
    switch (static_cast<HappinessEvent>(eventKind)) {
    case HappinessEvent::ModuleDestroyed:
        return -0.02f;
    case HappinessEvent::FrigateDestroyed:
        return -0.01f;
    case HappinessEvent::CapitalShipDestroyed:
        return -0.2f;
    case HappinessEvent::PlanetDestroyed:
        return -0.15f;
    }
    // Any other number may be passed and changes nothing.
    return 0.0f;
}

void PlayerDiplomacyRecord::AddHappinessForEvent(int32_t selfIndex, int32_t playerIndex, int32_t eventKind)
{
    AddHappiness(selfIndex, playerIndex, HappinessChangeForEvent(eventKind));
}

void PlayerDiplomacyRecord::RepairAfterLoad(int32_t playerIndex, int32_t playerCount)
{
    // Without the floor of 0 a negative count would keep popping an empty list. Records are only
    // cut, not added.
    while (playerInfos.Count() > std::max(playerCount, 0))
        playerInfos.PopBack();
    for (DiplomacyPlayerInfo& info : playerInfos) {
        info.happiness = ClampedHappiness(info.happiness);
        info.lastOfferTime = FiniteOrZero(info.lastOfferTime);
    }
    for (float& time : tauntTime)
        time = FiniteOrZero(time);
    lastTauntTime = FiniteOrZero(lastTauntTime);
    nextTimeToUpdateAlliances = FiniteOrZero(nextTimeToUpdateAlliances);
    nextTimeToUpdateQuestsAndTaunts = FiniteOrZero(nextTimeToUpdateQuestsAndTaunts);
    // A damaged time becomes -1, not 0, because 0 would pass for a quest that ended at the game's
    // start.
    for (float& time : sentQuestTimes.values)
        time = std::isfinite(time) ? time : -1.0f;
    EntityList kept;
    for (Entity* entity : sentQuests) {
        // Null entries and entities that are no quest drop out here too; the rest keep their
        // order.
        const IQuest* quest = entity ? entity->GetIQuest() : nullptr;
        if (quest && quest->senderPlayerIndex == playerIndex && !kept.Contains(entity))
            kept.PushBack(entity);
    }
    sentQuests.Swap(kept);
    const IMission* mission = allyRequestMission ? allyRequestMission->GetIMission() : nullptr;
    if (!mission || mission->playerOwnerIndex != playerIndex)
        allyRequestMission = nullptr;
}

void PlayerDiplomacyRecord::OnEntityRemoved(const Entity& entity)
{
    // Matched by address alone, so the entity's facets are not needed here.
    sentQuests.EraseValue(const_cast<Entity*>(&entity));
    if (allyRequestMission == &entity)
        allyRequestMission = nullptr;
}

} // namespace Tarv
