/*
 * Judges a request from another player, answers it and swaps the attack or defend mission held on
 * the player's diplomacy record. A request is first judged in full, and the answer goes out before
 * any mission changes. Only an accepted request replaces the held mission, the old one being
 * removed before the new one is created. The manager keeps nothing of its own beyond references,
 * so it can be made afresh for each request.
 */
#include "ai/diplomacy/AllyRequestManager.h"

#include "ai/diplomacy/PlayerDiplomacyAI.h"
#include "ai/missions/MissionManagement.h"
#include "ai/player/TargetSearches.h"
#include "entity/model/Entity.h"
#include "facets/OwnedByPlayer.h"
#include "facets/orders/IMission.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"

namespace Tarv {

namespace {

float NeededHappiness(AllyRequestType type)
{
    switch (type) {
    case AllyRequestType::Attack:
        return AllyRequestManager::kAttackHappiness;
    case AllyRequestType::Defend:
        return AllyRequestManager::kDefendHappiness;
    case AllyRequestType::Cancel:
        return 0.0f;
    }
    // Only a value outside the enum gets here. HandleRequest turns such values away before it
    // calls Evaluate.
    return -1.0f;
}

} // namespace

AllyRequestManager::AllyRequestManager(PlayerFacet& player) : player_(player), record_(player.ai.diplomacy) {}

Entity* AllyRequestManager::HeldMission() const
{
    return record_.allyRequestMission;
}

void AllyRequestManager::StopHeldMission()
{
    Entity* mission = record_.allyRequestMission;
    // The record lets go of the mission before the removal, so it never points to a mission that
    // is being taken down.
    record_.allyRequestMission = nullptr;
    if (mission)
        MissionManagement(player_.Self()).RemoveMission(*mission);
}

void AllyRequestManager::Answer(int32_t requesterIndex, TauntType kind)
{
    const PlayerSystem* system = player_.System();
    if (system && requesterIndex == system->localPlayerIndex)
        PlayerDiplomacyAI(player_).TrySendTaunt(kind, {});
}

void AllyRequestManager::HandleRequest(int32_t requesterIndex, int32_t requestType, Entity* target)
{
    const IMission* held = record_.allyRequestMission ? record_.allyRequestMission->GetIMission() : nullptr;
    if (requestType == static_cast<int32_t>(AllyRequestType::Cancel)) {
        // Only the player whose request led to the held mission can cancel it. A cancel needs no
        // target, which is why this case comes before the target test.
        if (held && held->sourcePlayerIndex == requesterIndex)
            StopHeldMission();
        return;
    }
    if (!target || (requestType != static_cast<int32_t>(AllyRequestType::Attack) &&
                    requestType != static_cast<int32_t>(AllyRequestType::Defend)))
        return;
    if (Evaluate(requesterIndex, requestType, *target) != TauntType::AllyRequestAccept)
        return;
    // The source player is read from the held mission before StopHeldMission removes it. An ally
    // who is the local player is told of losing the mission, but not when that same ally is the
    // one replacing it.
    if (held) {
        const PlayerSystem* system = player_.System();
        if (held->sourcePlayerIndex != requesterIndex && system &&
            held->sourcePlayerIndex == system->localPlayerIndex)
            PlayerDiplomacyAI(player_).TrySendTaunt(TauntType::AllyRequestOverridden, {});
        StopHeldMission();
    }
    const int32_t kind = requestType == static_cast<int32_t>(AllyRequestType::Attack)
                             ? AttackObjective::kAllyRequestAttackPlanet
                             : AttackObjective::kAllyRequestDefendPlanet;
    record_.allyRequestMission =
        MissionManagement(player_.Self()).CreateAttackPlanetMission(target, kind, requesterIndex);
}

TauntType AllyRequestManager::Evaluate(int32_t requesterIndex, int32_t requestType, Entity& target)
{
    const PlayerDiplomacyRecord& record = record_;
    const float happiness = record.GetHappiness(requesterIndex);
    const auto type = static_cast<AllyRequestType>(requestType);
    TauntType answer = TauntType::AllyRequestAccept;
    const IMission* held = record_.allyRequestMission ? record_.allyRequestMission->GetIMission() : nullptr;
    const int32_t owner = GetEntityPlayerIndex(&target);
    // The first test that fails decides the answer, so the order sets which reason the ally hears.
    // At a happiness of 0.7 an attack request fails here against 0.75, while a defend request
    // passes against 0.6.
    if (happiness < NeededHappiness(type))
        answer = TauntType::AllyRequestRejectionNotHappyEnough;
    else if (held && held->target && happiness < record.GetHappiness(held->sourcePlayerIndex))
        answer = TauntType::AllyRequestRejectionHasBetterOffer;
    else if (type == AllyRequestType::Attack && player_.alliance.IsFriendlyToPlayerIndex(owner))
        answer = TauntType::AllyRequestRejectionAttackingFriend;
    else if (type == AllyRequestType::Attack && happiness - record.GetHappiness(owner) < kAttackHappinessMargin)
        answer = TauntType::AllyRequestRejectionNotHappyEnough;
    else if (type == AllyRequestType::Defend && !player_.alliance.IsFriendlyToPlayerIndex(owner))
        answer = TauntType::AllyRequestRejectionDefendingEnemy;
    else if (!TargetSearches(player_).IsPlanetReachable(target))
        answer = TauntType::AllyRequestRejectionNoPath;
    Answer(requesterIndex, answer);
    return answer;
}

} // namespace Tarv
