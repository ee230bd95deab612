/*
 * Tracks one demand from a sender to a receiver until it is met or failed. Gifts, kills and
 * bombings arrive through the On methods, which filter them by quest kind and player, reduce what
 * remains and call Complete when the outcome is settled. Complete closes the quest through isDone
 * and then applies happiness, reward, message and statistics. The remaining methods turn the
 * definition and the current progress into text and icons.
 */
#include "player/quests/IQuest.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerMiscStat.h"
#include "facets/ResearchEnums.h"
#include "facets/ResourceChangeContext.h"
#include "facets/events/GameEvent.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameMessage.h"
#include "facets/planets/IPlanetModuleDefinition.h"
#include "files/StringSystem.h"
#include "foundation/CheckSum.h"
#include "foundation/GameClock.h"
#include "foundation/text/Format.h"
#include "media/brushes/BrushRef.h"
#include "player/race/IPlayerDef.h"
#include "player/quests/IQuestDefinition.h"
#include "player/PlayerFacet.h"
#include "player/quests/QuestDiplomacyCallback.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

namespace {

// The first of credits, metal, crystal the quest demands; -1 for none.
int32_t FirstDemandedResource(const Price& demanded)
{
    for (int32_t resource = 0; resource < 3; ++resource) {
        if (demanded.GetResource(resource) > 0.0f)
            return resource;
    }
    return -1;
}

bool IsKnownQuestKind(QuestType kind)
{
    // Relies on the enumerators: each valid kind has to lie between these two.
    return kind >= QuestType::BombAnyPlanet && kind <= QuestType::KillTacticalStructures;
}

} // namespace

template <class Fields>
void IQuest::ArchiveState(Fields& fields)
{
    // Only the changing progress is archived; the owner and the definition are references fixed at
    // construction.
    fields(u"isDone", isDone);
    fields(u"senderPlayerIndex", senderPlayerIndex);
    fields(u"receiverPlayerIndex", receiverPlayerIndex);
    fields(u"startTime", startTime);
    fields(u"targetPlayerIndex", targetPlayerIndex);
    fields(u"priceRemaining", priceRemaining);
    fields(u"valueToKillRemaining", valueToKillRemaining);
}

TARV_SUMMED_STATE(IQuest)

PlayerFacet* IQuest::PlayerAt(int32_t playerIndex) const
{
    return owner_.galaxy ? GetPlayerFacet(owner_.galaxy->GetPlayerEntity(playerIndex)) : nullptr;
}

float IQuest::GetTimeRemaining() const
{
    // With a duration of 600 and a start at 100, 450 is left at time 250, and -50 at time 750.
    return definition_.duration + startTime - static_cast<float>(GetGameTime());
}

float IQuest::ScaledHappinessChange(float change, bool success) const
{
    const PlayerFacet* receiver = PlayerAt(receiverPlayerIndex);
    // Without a receiver the adjustment is 0, which leaves the definition's change as it is.
    const float adjustment =
        receiver ? receiver->GetResearchFloatModifier(success ? ResearchFloatModifier::QuestRewardHappinessAdjustment
                                                              : ResearchFloatModifier::QuestFailureHappinessAdjustment)
                 : 0.0f;
    const float factor = 1.0f + adjustment;
    // An adjustment of 0.5 turns a change of 0.2 into 0.3. One of -1 or less gives 0, so research
    // can cancel a change but not reverse its sign.
    return factor > 0.0f ? change * factor : 0.0f;
}

float IQuest::GetHappinessChangeForSuccess() const
{
    return ScaledHappinessChange(definition_.happinessChangeForSuccess, true);
}

float IQuest::GetHappinessChangeForFailure() const
{
    return ScaledHappinessChange(definition_.happinessChangeForFailure, false);
}

const char16_t* IQuest::GetRemainingText() const
{
    if (!IsKnownQuestKind(definition_.questType))
        return nullptr;
    float remaining = valueToKillRemaining;
    if (definition_.questType == QuestType::GiveResources) {
        const int32_t resource = FirstDemandedResource(definition_.priceDemanded);
        if (resource < 0)
            return nullptr;
        remaining = priceRemaining.GetResource(resource);
    }
    // Rounds to the nearest whole number, halves away from zero, so 2.5 shows as 3.
    return FormatToStaticBuffer(u"%d", static_cast<int32_t>(std::lround(remaining)));
}

UIBrushType IQuest::GetIconKind() const
{
    switch (definition_.questType) {
    case QuestType::GiveResources: {
        int32_t last = -1;
        for (int32_t resource = 0; resource < 3; ++resource) {
            if (definition_.priceDemanded.GetResource(resource) > 0.0f)
                last = resource;
        }
        // Depends on the three resource icons following one another in UIBrushType in the order
        // credits, metal, crystal. A demand for credits and crystal ends with last at 2, two
        // places after the credits icon.
        return last < 0 ? UIBrushType::Invalid
                        : static_cast<UIBrushType>(static_cast<int32_t>(UIBrushType::ResourceHUDIconCredits) + last);
    }
    case QuestType::BombAnyPlanet: return UIBrushType::QuestStatusIconBombAnyPlanet;
    case QuestType::KillShips: return UIBrushType::QuestStatusIconKillShips;
    case QuestType::KillCivilianStructures: return UIBrushType::QuestStatusIconKillCivilianStructures;
    case QuestType::KillTacticalStructures: return UIBrushType::QuestStatusIconKillTacticalStructures;
    default: return UIBrushType::Invalid;
    }
}

Brush* IQuest::GetIcon() const
{
    const UIBrushType kind = GetIconKind();
    // The race is that of whoever is looking at the screen, which need not be the sender or the
    // receiver.
    const PlayerFacet* local = owner_.galaxy ? PlayerAt(owner_.galaxy->GetLocalPlayerIndex()) : nullptr;
    IPlayerDef* race = local ? local->Race() : nullptr;
    if (kind == UIBrushType::Invalid || !race)
        return nullptr;
    return race->hudSkinData.uiBrushes[static_cast<int32_t>(kind)].GetBrush();
}

const char16_t* IQuest::GetDescription() const
{
    return GetStringSystem().GetString(definition_.infoCardDescStringId.View());
}

void IQuest::OnResourcesGiven(const Price& price, int32_t givingPlayerIndex)
{
    if (isDone || definition_.questType != QuestType::GiveResources || givingPlayerIndex != receiverPlayerIndex)
        return;
    // A surplus of one resource does not pay for another: with 500 credits and 200 metal owed, a
    // gift of 600 credits leaves -100 and 200, and the quest stays open.
    priceRemaining.credits -= price.credits;
    priceRemaining.metal -= price.metal;
    priceRemaining.crystal -= price.crystal;
    if (priceRemaining.credits <= 0.0f && priceRemaining.metal <= 0.0f && priceRemaining.crystal <= 0.0f) {
        // Clears any overpayment, so that a finished quest has nothing left instead of negative
        // amounts.
        priceRemaining = Price();
        Complete(true);
    }
}

bool IQuest::IsKillCounted(const Entity& entity) const
{
    // The definition is asked for only when the entity has the module facet; anything else leaves
    // null, which the structure cases below count as no kill.
    const IPlanetModuleDefinition* module =
        entity.GetIPlanetModule() ? entity.definition->GetIPlanetModuleDefinition() : nullptr;
    switch (definition_.questType) {
    case QuestType::KillShips:
        return entity.GetICapitalShip() || entity.GetIFrigate();
    case QuestType::KillCivilianStructures:
        return module && module->planetUpgradeSlotType == PlanetUpgradeSlotType::Civilian;
    case QuestType::KillTacticalStructures:
        return module && module->planetUpgradeSlotType == PlanetUpgradeSlotType::Tactical;
    // Resource and bombing quests count no kills, so OnEntityDestroyed leaves them untouched.
    default:
        return false;
    }
}

void IQuest::OnEntityDestroyed(const Entity& entity, int32_t destroyingPlayerIndex)
{
    if (isDone || GetEntityPlayerIndex(&entity) != targetPlayerIndex || destroyingPlayerIndex != receiverPlayerIndex ||
        !IsKillCounted(entity))
        return;
    // Each counted kill is worth 1, whatever was destroyed. A remainder of 2.5 therefore takes
    // three kills: 1.5, 0.5, then below zero, which is set back to 0.
    valueToKillRemaining -= 1.0f;
    if (valueToKillRemaining <= 0.0f) {
        valueToKillRemaining = 0.0f;
        Complete(true);
    }
}

void IQuest::OnPlanetBombed(int32_t planetOwnerIndex, int32_t bomberPlayerIndex)
{
    if (isDone || definition_.questType != QuestType::BombAnyPlanet || planetOwnerIndex != targetPlayerIndex)
        return;
    // The first bombing of the target's planets settles the quest either way: success if the
    // receiver did it, failure if another player did.
    Complete(bomberPlayerIndex == receiverPlayerIndex);
}

void IQuest::Complete(bool success)
{
    if (isDone)
        return;
    // Set before any outside call, so that whatever those calls lead back to finds the quest
    // closed. It also stays set when the sender is gone, and then no happiness, reward or
    // statistic follows.
    isDone = true;
    PlayerFacet* sender = PlayerAt(senderPlayerIndex);
    if (!sender || sender->IsOutOfGame())
        return;
    QuestDiplomacyCallback& diplomacy = GetQuestDiplomacy();
    const float change = success ? GetHappinessChangeForSuccess() : GetHappinessChangeForFailure();
    // Happiness is kept from 0 to 1: 0.9 with a change of 0.2 ends at 1.
    diplomacy.SetHappiness(senderPlayerIndex, receiverPlayerIndex,
                           std::clamp(diplomacy.GetHappiness(senderPlayerIndex, receiverPlayerIndex) + change, 0.0f,
                                      1.0f));
    PlayerFacet* receiver = PlayerAt(receiverPlayerIndex);
    // By now the sender's happiness has already moved; only the steps that need the receiver are
    // skipped.
    if (!receiver)
        return;
    if (success) {
        const Price& reward = definition_.reward;
        for (int32_t resource = 0; resource < 3; ++resource)
            receiver->economy.AddResource(resource, ResourceChangeContext::GainedFromQuest,
                                          reward.GetResource(resource));
    }
    // Only the message is limited to the local player; the reward above and the statistic below
    // apply to any receiver. The message names the sender, and its focus action carries the
    // sender's index.
    if (receiver->IsLocalPlayer()) {
        const char16_t* stringId = success ? u"IDS_GAMEMESSAGE_QUESTCOMPLETED" : u"IDS_GAMEMESSAGE_QUESTFAILED";
        PostGameEvent(GameEvent::ConstructWithFocusAction(
            success ? GameEventType::QuestCompleted : GameEventType::QuestFailed,
            FormatGameMessage(stringId, sender->name).View(), GameEventFocusActionType::OpenPlayerWindow,
            senderPlayerIndex, ResearchField::Invalid));
    }
    receiver->stats.AddMiscStat(success ? PlayerMiscStat::QuestsCompleted : PlayerMiscStat::QuestsFailed, 1.0f);
}

} // namespace Tarv
