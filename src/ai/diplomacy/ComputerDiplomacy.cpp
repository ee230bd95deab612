/*
 * Turns player indexes into player facets and hands each call to a short-lived manager built on
 * that player. The managers work on the players' own records, so nothing about diplomacy is stored
 * here. Construction installs the object for two callback interfaces and destruction takes it out
 * again. An index without a player makes a call do nothing or return a neutral value.
 */
#include "ai/diplomacy/ComputerDiplomacy.h"

#include "ai/diplomacy/AllyRequestManager.h"
#include "ai/diplomacy/PlayerDiplomacyAI.h"
#include "ai/diplomacy/QuestManager.h"
#include "ai/player/TargetSearches.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "player/PlayerFacet.h"
#include "facets/TauntType.h"

namespace Tarv {

ComputerDiplomacy::ComputerDiplomacy(EntityGalaxyCallback& galaxy) : galaxy_(galaxy)
{
    // The callback installed before is kept so that the destructor can put it back. Objects that
    // overlap must therefore be destroyed in the reverse order of their construction.
    previous_ = InstalledComputerDiplomacy::Set(this);
    SetQuestDiplomacy(this);
}

ComputerDiplomacy::~ComputerDiplomacy()
{
    InstalledComputerDiplomacy::Set(previous_);
    // The quest callback is cleared only while it is still this object, so one installed later
    // stays in place.
    if (&GetQuestDiplomacy() == this)
        SetQuestDiplomacy(nullptr);
}

PlayerFacet* ComputerDiplomacy::PlayerAt(int32_t playerIndex) const
{
    // A negative index gives null without asking the galaxy.
    return playerIndex >= 0 ? GetPlayerFacet(galaxy_.GetPlayerEntity(playerIndex)) : nullptr;
}

template <class Visit>
void ComputerDiplomacy::ForEachPlayer(Visit visit) const
{
    for (int32_t index = 0; index < galaxy_.GetPlayerCount(); ++index) {
        if (PlayerFacet* player = PlayerAt(index))
            visit(*player);
    }
}

void ComputerDiplomacy::HandleAllyRequest(int32_t requesteeIndex, int32_t requesterIndex, int32_t requestType,
                                          Entity* target)
{
    PlayerFacet* requestee = PlayerAt(requesteeIndex);
    // A player under human control gets no automatic answer, and a request from a player to itself
    // is dropped.
    if (requestee && requestee->ai.isPlayerAIControlActive && requesteeIndex != requesterIndex)
        AllyRequestManager(*requestee).HandleRequest(requesterIndex, requestType, target);
}

bool ComputerDiplomacy::TrySendTaunt(int32_t senderIndex, TauntType kind, std::u16string_view argument)
{
    PlayerFacet* sender = PlayerAt(senderIndex);
    return sender && PlayerDiplomacyAI(*sender).TrySendTaunt(kind, argument);
}

// The quests the receiver of the gift sent are the ones it counts for; a
// gift from the local player that no quest asked for is thanked.
void ComputerDiplomacy::OnResourcesGiven(int32_t giverIndex, int32_t receiverIndex, const Price& price)
{
    PlayerFacet* receiver = PlayerAt(receiverIndex);
    if (!receiver)
        return;
    QuestManager quests(*receiver);
    quests.OnResourcesGiven(price, giverIndex);
    // The gift is counted first, so this test sees the quests as the gift left them.
    if (giverIndex == galaxy_.GetLocalPlayerIndex() && !quests.IsAskingForResources(giverIndex))
        PlayerDiplomacyAI(*receiver).TrySendTaunt(TauntType::AllyResourcesReceived, {});
}

void ComputerDiplomacy::OnEntityKilled(const Entity& entity, int32_t killerIndex)
{
    // The kill is put to every player's quests, because any player may have sent a quest that it
    // counts toward.
    ForEachPlayer([&](PlayerFacet& player) { QuestManager(player).OnEntityKilled(entity, killerIndex); });
}

void ComputerDiplomacy::OnPlanetBombed(int32_t bomberIndex, const Entity& planet)
{
    ForEachPlayer([&](PlayerFacet& player) { QuestManager(player).OnPlanetBombed(bomberIndex, planet); });
}

float ComputerDiplomacy::GetHappiness(int32_t playerIndex, int32_t towardPlayerIndex) const
{
    const PlayerFacet* player = PlayerAt(playerIndex);
    // A missing player reads as 0, the same as a real happiness of 0.
    return player ? player->ai.diplomacy.GetHappiness(towardPlayerIndex) : 0.0f;
}

void ComputerDiplomacy::SetHappiness(int32_t playerIndex, int32_t towardPlayerIndex, float happiness)
{
    if (PlayerFacet* player = PlayerAt(playerIndex))
        player->ai.diplomacy.SetHappiness(towardPlayerIndex, happiness);
}

float ComputerDiplomacy::GetDistanceMeasure(int32_t fromPlayerIndex, int32_t toPlayerIndex) const
{
    PlayerFacet* from = PlayerAt(fromPlayerIndex);
    const int32_t hops = from ? TargetSearches(*from).GetPathHopsToPlayer(toPlayerIndex) : TargetSearches::kNoPath;
    // A missing player and a missing path both come out as -1, so a caller must test for a
    // negative value before using the distance. Three hops come out as 3.0.
    return hops == TargetSearches::kNoPath ? -1.0f : static_cast<float>(hops);
}

} // namespace Tarv
