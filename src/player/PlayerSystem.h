#pragma once
// The galaxy's owner of all players: the ten normal players (one per lobby
// slot, indices 0 to 9), the computer-only players a scenario adds
// (indices 10 and above), the table of every player by index, the game's
// lobby setup and the local player's index. It runs the players' research
// and economy once a second, pays bounties, tells every player of what
// happens to entities, writes the end-of-game economy summary and saves the
// player references with the galaxy.
//
// Player indices arrive from saved games, commands and data: every index
// is checked against the table before it is used.

#include "archive/Archivable.h"
#include "facets/AllianceType.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/ListKinds.h"
#include "facets/PerNormalPlayerArray.h"
#include "player/setup/PlayerSetup.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Tarv {

class Entity;
class EntityGalaxyCallback;
class PlayerFacet;
class SpawnShipsWithInternalFleetPoints;
struct OpenedFile;

// What the player system asks of the galaxy beyond its entities.
class PlayerSystemCallback {
public:
    // The pirate raids' state (2: a raid is under way).
    virtual int32_t GetPirateRaidState() const = 0;
    // The bounties changed: the pirate raids choose their target again.
    virtual void OnBountiesChanged() = 0;
    // Two players' relations changed: attackers drop targets they may no
    // longer attack and the players' knowledge of the orbit bodies follows.
    virtual void OnPlayerRelationsChanged() = 0;
    // The player table was built: what the galaxy keeps per player follows.
    virtual void OnPlayerTableChanged() = 0;
    // Sends ships of the list to the planet for a player.
    virtual void SpawnShips(const SpawnShipsWithInternalFleetPoints& ships, int32_t spawnMode, int32_t playerIndex,
                            Entity& planet, float fleetPointsScale, float arrivalDelay) = 0;
    // The market's price of one unit of metal or crystal now: what the
    // player pays to buy one (-1: no player's research applies), and what
    // a sale of one brings; 0 for another resource number.
    virtual float GetMarketBuyPrice(int32_t resource, int32_t playerIndex) const = 0;
    virtual float GetMarketSellPrice(int32_t resource) const = 0;

protected:
    ~PlayerSystemCallback() = default;
};

// How an entity left: it died (its death plays on), or it left the galaxy.
enum class EntityRemovalKind : int32_t { Died = 0, Removed = 1 };

class PlayerSystem final : public Archivable {
public:
    PlayerSystem(EntityGalaxyCallback& galaxy, PlayerSystemCallback& callback);
    PlayerSystem(const PlayerSystem&) = delete;
    PlayerSystem& operator=(const PlayerSystem&) = delete;
    ~PlayerSystem() = default;

    PlayerSystemCallback& Callback() const { return callback_; }
    const PlayerSetup& GetPlayerSetup() const { return setup_; }
    PlayerSetup& Setup() { return setup_; }

    // --- Players ---
    // Copies the setup into both copies and finds the local player: the
    // last human slot of a local game.
    void SetPlayerSetup(const PlayerSetup& setup);
    // The galaxy build's placing of its players: normal player i takes
    // index i; a computer-only player the next index from 10.
    void SetNormalPlayer(int32_t slot, Entity* player);
    void AddNpcPlayer(Entity* player);
    // The table from the galaxy's player list, after its pending additions.
    void RebuildPlayerTable();
    // Ends the game's players, writing the economy summary first when asked.
    void Reset(bool writeSummary);

    // Asked for every owned entity's player, many times a tick.
    Entity* GetPlayer(int32_t index) const
    {
        return index >= 0 && index < GetPlayerCount() ? table_[static_cast<size_t>(index)] : nullptr;
    }
    Entity* GetNormalPlayer(int32_t slot) const;
    int32_t GetPlayerCount() const { return static_cast<int32_t>(table_.size()); }
    const EntityList& NpcPlayers() const { return npcPlayers_; }
    PlayerFacet* GetLocalNormalPlayer() const;
    bool IsSlotOccupied(int32_t slot) const;
    int32_t CountOccupiedSlots() const;
    int32_t CountPlayersStillInGame() const;
    Entity* FindPirateRaiderPlayer() const;
    Entity* FindRebelPlayer() const;
    // 0 when neither, 1 when only the local player offers, 2 when only the
    // other does, 3 when neither or without a local normal player.
    int32_t GetLocalAllianceOfferState(int32_t playerIndex, AllianceType type) const;

    // --- Income ---
    // The player's income value plus that of every other normal player
    // with whom it has a mutual trade agreement; 0 for no player.
    float GetAlliedIncomeValue(int32_t playerIndex) const;
    // The largest of the normal players' allied income values.
    float GetHighestAlliedIncomeValue() const;

    // --- Bounty ---
    float GetTotalBountyOnPlayer(int32_t playerIndex, bool includePending) const;
    // What destroying the entity adds to a bounty on its owner o: its
    // experience worth times the bounty per point the total on o gives.
    float GetBountyWorth(const Entity* entity, int32_t ownerIndex) const;
    float GetBountyPayout(const Entity* entity, int32_t killerIndex) const;
    void PayBounty(int32_t killerIndex, const Entity* entity);

    // --- Once a second ---
    void UpdateResearch(float dt);
    void UpdatePlayers(float dt);
    // Every 5000 ticks: the ranking records of the occupied slots' players.
    void UpdateRankings() const;

    // --- What happens to entities ---
    void OnEntityRemoved(Entity& entity, EntityRemovalKind kind);
    void OnEntityOwnerChanged(Entity& entity, int32_t oldPlayerIndex);
    // The pirates warned of a raid: the bounty increases noted so far are
    // forgotten.
    void OnPirateRaidNotice();

    // --- Reports ---
    void WriteSyncLog(OpenedFile* log) const;
    // The resource changes of the occupied slots' players, to a new file in
    // the per-user "Stats" folder; false when nothing was written.
    bool WriteEconomySummary() const;

    // --- Saved state ---
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;
    // After the references are resolved: what names no player leaves the
    // table, and every player knows its system again.
    void FinishLoad();

    int32_t localPlayerIndex = -1;
    // While the game records statistics.
    bool recordsStatistics = true;

private:
    void AdoptPlayers();
    void ForgetPlayer(Entity& player);
    template <class Visit>
    void ForEachPlayer(Visit visit) const;

    EntityGalaxyCallback& galaxy_;
    PlayerSystemCallback& callback_;
    PlayerSetup setup_;
    PlayerSetup secondSetup_;
    FixedArray<Entity*, kNormalPlayerCount> normalPlayers_;
    EntityList npcPlayers_;
    std::vector<Entity*> table_;
};

} // namespace Tarv
