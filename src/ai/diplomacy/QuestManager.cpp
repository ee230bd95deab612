/*
 * Creates quests for other players, keeps their entities in record_.sentQuests and takes them out
 * again when they end. SendQuests filters the slots with Qualifies, CreateQuest draws a definition
 * by weight and ChooseTargetPlayer a target, and Announce tells the receiver. Game events are
 * forwarded to the listed quests and erase nothing; CleanUp, ForceQuest and RemoveAll take entries
 * out and hand them to Retire. Two fields of the record work together: an entry in sentQuests
 * blocks a second quest to its receiver, and sentQuestTimes holds the start of the wait that
 * follows.
 */
#include "ai/diplomacy/QuestManager.h"

#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entitytypes/system/EntitySystem.h"
#include "facets/PerNormalPlayerArray.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerMiscStat.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/events/GameEvent.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameMessage.h"
#include "foundation/Core.h"
#include "foundation/GameClock.h"
#include "foundation/RandomStream.h"
#include "foundation/text/Format.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"
#include "player/knowledge/PlayerSensorInfo.h"
#include "player/quests/IQuest.h"
#include "player/quests/IQuestDefinition.h"
#include "player/quests/QuestTargetValidation.h"
#include "player/setup/PlayerSetup.h"

#include <algorithm>
#include <vector>

namespace Tarv {

namespace {

float Now()
{
    return static_cast<float>(GetGameTime());
}

// A value with no name in the enum table gives "Invalid", so no view is built from a null pointer.
std::u16string_view QuestTypeName(QuestType type)
{
    const char16_t* name = EnumNameOrNull(EnumNamesOf<QuestType>(), static_cast<int32_t>(type));
    return name ? std::u16string_view(name) : std::u16string_view(u"Invalid");
}

bool IsHumanOrComputerSlot(const PlayerSystem& system, int32_t index)
{
    return system.IsSlotOccupied(index);
}

} // namespace

QuestManager::QuestManager(PlayerFacet& player) : player_(player), record_(player.ai.diplomacy) {}

// Accepts null, so the loops over sentQuests can pass an entry straight in and test just the
// result.
IQuest* QuestManager::QuestOf(Entity* entity) const
{
    return entity ? entity->GetIQuest() : nullptr;
}

// Skips an entity already pending, so it is not queued twice. The sent list is left alone: the
// caller must take the entity out of it.
void QuestManager::Retire(Entity& quest)
{
    EntityGalaxyCallback* galaxy = player_.Self().galaxy;
    if (galaxy && !galaxy->IsEntityPendingRemoval(&quest))
        galaxy->QueueEntityRemoval(&quest);
}

void QuestManager::CleanUp()
{
    const float now = Now();
    // Expired quests are failed in a pass of their own, so the second pass finds every finished
    // quest by isDone alone, whether time or a counted event ended it.
    for (Entity* entity : record_.sentQuests) {
        IQuest* quest = QuestOf(entity);
        if (quest && quest->GetTimeRemaining() <= 0.0f)
            quest->Complete(false);
    }
    for (auto it = record_.sentQuests.Begin(); it != record_.sentQuests.End();) {
        Entity* entity = *it;
        const IQuest* quest = QuestOf(entity);
        if (!quest || !quest->isDone) {
            ++it;
            continue;
        }
        // Erase gives the following entry, so the loop must not advance here as well or it would
        // skip a quest.
        it = record_.sentQuests.Erase(it);
        // The receiver's wait starts when the quest is swept out, not when it was sent. The index
        // is checked first because it subscripts the array.
        if (IsNormalPlayerIndex(quest->receiverPlayerIndex))
            record_.sentQuestTimes[quest->receiverPlayerIndex] = now;
        // Comes last because quest belongs to this entity and is still read above.
        Retire(*entity);
    }
}

bool QuestManager::MaySendQuests() const
{
    const EntityGalaxyCallback* galaxy = player_.Self().galaxy;
    const PlayerSystem* system = player_.System();
    // Needs a third player besides sender and receiver: with two left, 2 > 2 fails and nothing is
    // sent.
    return galaxy && system && !galaxy->GetGameOptions().areTeamsLocked && !player_.IsOutOfGame() &&
           IsNormalPlayerIndex(player_.index) && system->CountPlayersStillInGame() > 2;
}

bool QuestManager::Qualifies(int32_t receiverIndex) const
{
    const PlayerSystem* system = player_.System();
    const PlayerFacet* receiver = player_.GetOtherPlayer(receiverIndex);
    // The index must be known to be a normal player's before it subscripts sentQuestTimes below.
    if (!system || !receiver || receiverIndex == player_.index || !IsNormalPlayerIndex(receiverIndex) ||
        !IsHumanOrComputerSlot(*system, receiverIndex) || receiver->IsOutOfGame() ||
        receiver->ai.isPlayerAIControlActive)
        return false;
    // A quest still listed blocks a new one even when it is done, until CleanUp sweeps it out.
    const PlayerSensorInfo* seen = player_.GetSensorInfo()->GetRecord(receiverIndex);
    if (!seen || !seen->isDiscovered || FindSentQuest(receiverIndex))
        return false;
    // A negative time means no wait applies, so the receiver qualifies at once. Otherwise strictly
    // more than timeBetweenQuests must have passed: if that were 60, a stamp of 100 would still
    // block at 160.
    const float last = record_.sentQuestTimes[receiverIndex];
    return last < 0.0f || Now() - last > GetGameplayConstants().playerDiplomacyAIDef.timeBetweenQuests;
}

void QuestManager::SendQuests()
{
    if (!MaySendQuests())
        return;
    for (int32_t i = 0; i < kNormalPlayerCount; ++i) {
        if (!Qualifies(i))
            continue;
        // A null result starts no wait, so the same receiver is tried again on the next call.
        if (Entity* quest = CreateQuest(i, false)) {
            record_.sentQuests.PushBack(quest);
            Announce(*quest);
        }
    }
}

Entity* QuestManager::FindSentQuest(int32_t receiverIndex) const
{
    for (Entity* entity : record_.sentQuests) {
        const IQuest* quest = QuestOf(entity);
        if (quest && quest->receiverPlayerIndex == receiverIndex)
            return entity;
    }
    return nullptr;
}

// Draws one of the acceptable slots with equal chance, or gives -1 when there is none. With
// anyTarget, discovery and the definition's constraints are not asked. The prototype must have a
// quest facet, which CreateQuest has checked.
int32_t QuestManager::ChooseTargetPlayer(int32_t receiverIndex, const Entity& prototype, bool anyTarget) const
{
    const PlayerSystem* system = player_.System();
    EntityGalaxyCallback* galaxy = player_.Self().galaxy;
    const IQuestDefinition& definition = const_cast<Entity&>(prototype).GetIQuest()->Definition();
    std::vector<int32_t> candidates;
    // A null system or galaxy ends the loop at once, which leaves the list empty and the result
    // -1.
    for (int32_t i = 0; system && galaxy && i < kNormalPlayerCount; ++i) {
        if (!IsHumanOrComputerSlot(*system, i))
            continue;
        if (anyTarget) {
            if (i != receiverIndex && i != player_.index)
                candidates.push_back(i);
            continue;
        }
        const PlayerSensorInfo* seen = player_.GetSensorInfo()->GetRecord(i);
        if (seen && seen->isDiscovered &&
            IsValidQuestTarget(QuestTargetValidationForPlayer(player_.index, receiverIndex, i, *galaxy), definition,
                               false))
            candidates.push_back(i);
    }
    // Returning before the draw leaves the shared random stream untouched when there is nothing to
    // choose.
    if (candidates.empty())
        return -1;
    const auto n = static_cast<int32_t>(candidates.size());
    const float r = GetCore().SynchronisedRandom().NextFloat();
    // With 3 candidates and r at 0.5, 1.5 is cut to index 1. The min holds the index at n - 1
    // should the product reach n.
    return candidates[static_cast<size_t>(std::min(static_cast<int32_t>(r * static_cast<float>(n)), n - 1))];
}

// The receiver's constraints measure the receiver as a candidate of this
// player: its own distance is from the sender.
Entity* QuestManager::CreateQuest(int32_t receiverIndex, bool anyTarget)
{
    // The new quest is not put in the sent list here; the caller does that with a result that is
    // not null.
    EntitySystem* definitions = GetEntitySystem();
    EntityGalaxyCallback* galaxy = player_.Self().galaxy;
    if (!definitions || !galaxy)
        return nullptr;
    struct Candidate {
        EntityDefName* name;
        Entity* prototype;
        float weight;
    };
    std::vector<Candidate> candidates;
    float total = 0.0f;
    for (EntityDefName& name : definitions->questDefNames) {
        Entity* prototype = definitions->GetPrototypeEntity(name);
        const IQuest* quest = prototype ? prototype->GetIQuest() : nullptr;
        // The receiver stands in the target's place here, and the last argument is true where
        // ChooseTargetPlayer passes false. anyTarget is not consulted, so a forced quest must meet
        // these constraints too.
        if (!quest || !IsValidQuestTarget(QuestTargetValidationForPlayer(player_.index, player_.index, receiverIndex,
                                                                         *galaxy),
                                          quest->Definition(), true))
            continue;
        candidates.push_back({&name, prototype, quest->Definition().weight});
        total += quest->Definition().weight;
    }
    // Covers the empty list, whose total stays 0; the negated form also stops on a total that is
    // not a number.
    if (!(total > 0.0f))
        return nullptr;
    // Each candidate owns a stretch of 0 to total as long as its weight. With weights 1 and 3 and
    // a draw of 0.5, t is 2: the running sum 1 is too small, 4 reaches it, and the second is
    // chosen.
    const float t = GetCore().SynchronisedRandom().NextFloat() * total;
    const Candidate* chosen = nullptr;
    float running = 0.0f;
    for (const Candidate& candidate : candidates) {
        running += candidate.weight;
        if (t <= running) {
            chosen = &candidate;
            break;
        }
    }
    if (!chosen)
        return nullptr;
    const IQuestDefinition& definition = chosen->prototype->GetIQuest()->Definition();
    int32_t target = -1;
    switch (definition.questType) {
    case QuestType::BombAnyPlanet:
    case QuestType::KillShips:
    case QuestType::KillCivilianStructures:
    case QuestType::KillTacticalStructures:
        target = ChooseTargetPlayer(receiverIndex, *chosen->prototype, anyTarget);
        if (target < 0)
            return nullptr;
        break;
    case QuestType::GiveResources:
        // The sender is its own target, so no target is drawn.
        target = player_.index;
        break;
    // Another type ends the attempt without a second draw, although its weight took part in the
    // first.
    default:
        return nullptr;
    }
    // Created only once the target is settled, so a failed choice leaves no entity behind.
    Entity* entity = galaxy->CreateEntity(*chosen->name);
    IQuest* quest = QuestOf(entity);
    if (!quest) {
        if (entity)
            galaxy->QueueEntityRemoval(entity);
        return nullptr;
    }
    quest->targetPlayerIndex = target;
    // Copies the amount this type counts down from the definition; BombAnyPlanet gets neither.
    if (definition.questType == QuestType::GiveResources)
        quest->priceRemaining = definition.priceDemanded;
    else if (definition.questType != QuestType::BombAnyPlanet)
        quest->valueToKillRemaining = definition.valueToKill;
    quest->senderPlayerIndex = player_.index;
    quest->receiverPlayerIndex = receiverIndex;
    quest->startTime = Now();
    return entity;
}

// The entity must have a quest facet, as each result of CreateQuest does. The message is posted
// just for the local player, while the statistic counts for any receiver found.
void QuestManager::Announce(Entity& entity)
{
    const IQuest* quest = QuestOf(&entity);
    PlayerFacet* receiver = player_.GetOtherPlayer(quest->receiverPlayerIndex);
    if (!receiver)
        return;
    if (receiver->IsLocalPlayer()) {
        const auto text = FormatGameMessage(u"IDS_GAMEMESSAGE_QUESTADDED", player_.name.View());
        PostGameEvent(GameEvent::ConstructWithFocusAction(GameEventType::QuestAdded, text.View(),
                                                          GameEventFocusActionType::OpenPlayerWindow, player_.index,
                                                          ResearchField::Invalid));
    }
    receiver->AddMiscStat(static_cast<int32_t>(PlayerMiscStat::QuestsReceived), 1.0f);
}

void QuestManager::ForceQuest(int32_t receiverIndex)
{
    // The old quest leaves first, or the receiver would have two listed and FindSentQuest would
    // return the earlier one. It stays gone even when no new quest can be made. The wait is
    // neither tested nor restarted.
    if (Entity* old = FindSentQuest(receiverIndex)) {
        record_.sentQuests.EraseValue(old);
        Retire(*old);
    }
    if (Entity* quest = CreateQuest(receiverIndex, true)) {
        record_.sentQuests.PushBack(quest);
        Announce(*quest);
    }
}

void QuestManager::RemoveAll()
{
    for (Entity* entity : record_.sentQuests)
        Retire(*entity);
    record_.sentQuests.Clear();
    const float now = Now();
    // Slots that had no quest are stamped too, which also ends the negative "no wait" state.
    for (float& time : record_.sentQuestTimes.values)
        time = now;
}

void QuestManager::OnPlanetBombed(int32_t bomberIndex, const Entity& planet)
{
    const int32_t owner = GetEntityPlayerIndex(&planet);
    for (Entity* entity : record_.sentQuests) {
        IQuest* quest = QuestOf(entity);
        // Only bombing quests hear of this; the other two events go to the quests of every type.
        if (quest && quest->Definition().questType == QuestType::BombAnyPlanet)
            quest->OnPlanetBombed(owner, bomberIndex);
    }
}

bool QuestManager::IsAskingForResources(int32_t receiverIndex) const
{
    for (Entity* entity : record_.sentQuests) {
        const IQuest* quest = QuestOf(entity);
        // A done quest still waiting for CleanUp does not count as asking.
        if (quest && !quest->isDone && quest->receiverPlayerIndex == receiverIndex &&
            quest->Definition().questType == QuestType::GiveResources)
            return true;
    }
    return false;
}

void QuestManager::OnResourcesGiven(const Price& price, int32_t giverIndex)
{
    for (Entity* entity : record_.sentQuests) {
        if (IQuest* quest = QuestOf(entity))
            quest->OnResourcesGiven(price, giverIndex);
    }
}

void QuestManager::OnEntityKilled(const Entity& killed, int32_t killerIndex)
{
    for (Entity* entity : record_.sentQuests) {
        if (IQuest* quest = QuestOf(entity))
            quest->OnEntityDestroyed(killed, killerIndex);
    }
}

std::u16string QuestManager::FormatDebugText() const
{
    std::u16string text = FormatString(u"%d quests sent...", record_.sentQuests.Count()) + u"\n";
    const float now = Now();
    for (Entity* entity : record_.sentQuests) {
        const IQuest* quest = QuestOf(entity);
        if (!quest)
            continue;
        const PlayerFacet* receiver = player_.GetOtherPlayer(quest->receiverPlayerIndex);
        const PlayerFacet* target = player_.GetOtherPlayer(quest->targetPlayerIndex);
        // Time left is the end time less now: started at 100 with a duration of 300, it shows 150
        // at 250, and falls below zero once overdue.
        text += FormatString(u"%s QuestType:%-20s TargetPlayer:%s TimeLeft:%.2f",
                             receiver ? receiver->name.View() : u"", QuestTypeName(quest->Definition().questType),
                             target ? target->name.View() : u"",
                             quest->Definition().duration + quest->startTime - now) +
                u"\n";
    }
    return text + u"\n";
}

} // namespace Tarv
