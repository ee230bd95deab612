#pragma once
// The quests a computer player hands the human players it knows, on its
// saved diplomacy record: every 10 to 90 seconds it picks a quest for each
// player due one, weighted among the definitions whose receiver
// constraints hold, with a target player its constraints accept; the
// happenings the quests count reach them here, and each update sweeps out
// the quests that ran out of time or were done, restarting their
// receivers' wait.

#include <cstdint>
#include <string>

namespace Tarv {

class Entity;
class IQuest;
class Price;
class PlayerDiplomacyRecord;
class PlayerFacet;

class QuestManager {
public:
    explicit QuestManager(PlayerFacet& player);

    // Fails the quests out of time, then drops the finished ones.
    void CleanUp();
    // One quest for each receiver that qualifies.
    void SendQuests();
    // The sent quest to the receiver; null for none.
    Entity* FindSentQuest(int32_t receiverIndex) const;
    // The quest a receiver would get now; null for none. With anyTarget
    // the target may be any other occupied slot (the debug item).
    Entity* CreateQuest(int32_t receiverIndex, bool anyTarget);
    // Whether the receiver may get a quest now.
    bool Qualifies(int32_t receiverIndex) const;
    // The debug item: the receiver's quest replaced by one of any target.
    void ForceQuest(int32_t receiverIndex);
    // Every sent quest leaves, and every receiver waits anew.
    void RemoveAll();

    // A quest of this player asking the receiver for resources is running.
    bool IsAskingForResources(int32_t receiverIndex) const;

    // The happenings the quests count.
    void OnPlanetBombed(int32_t bomberIndex, const Entity& planet);
    void OnResourcesGiven(const Price& price, int32_t giverIndex);
    void OnEntityKilled(const Entity& entity, int32_t killerIndex);

    // "%d quests sent..." and a line for each.
    std::u16string FormatDebugText() const;

private:
    bool MaySendQuests() const;
    int32_t ChooseTargetPlayer(int32_t receiverIndex, const Entity& prototype, bool anyTarget) const;
    void Announce(Entity& quest);
    void Retire(Entity& quest);
    IQuest* QuestOf(Entity* entity) const;

    PlayerFacet& player_;
    PlayerDiplomacyRecord& record_;
};

} // namespace Tarv
