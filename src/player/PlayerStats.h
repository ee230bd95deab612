#pragma once
// The player's statistics: how much of each resource it gained and lost by
// each cause, how many entities of each kind it has, built, lost and
// killed, and the miscellaneous values the game's statistics sample. The
// end-of-game economy summary lists the resource changes.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "facets/PlayerMiscStat.h"
#include "facets/ResourceChangeContext.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {

class Entity;
class PlayerFacet;
class PlayerSystem;

// Gains are the contexts "GainedFrom...", losses the "LostTo..." ones.
bool IsGainContext(ResourceChangeContext context);

class ResourceChangeTotals final : public ArchivedRecord<ResourceChangeTotals> {
public:
    // Adds the magnitude of a change to its context and to the resource's
    // gained or lost total by the change's sign; nothing for Invalid or a
    // resource outside the three.
    void Record(int32_t resource, ResourceChangeContext context, float amount);
    // Adds every entry and total of the other.
    void Add(const ResourceChangeTotals& other);
    float GetContextAmount(int32_t resource, ResourceChangeContext context) const;
    // The context's part of the resource's gains (for a gain context) or
    // losses (for a loss context); 0 while that total is 0.
    float GetContextShare(int32_t resource, ResourceChangeContext context) const;
    // "-" for nothing, else the amount and its share ("%-10s (%s)").
    std::u16string FormatContext(int32_t resource, ResourceChangeContext context) const;
    // The gain (or loss) contexts in which some resource changed, in
    // context order.
    std::vector<ResourceChangeContext> ListContexts(bool gains) const;

    FixedArray<FixedArray<float, kResourceChangeContextCount>, kResourceCount> contexts;
    FixedArray<float, kResourceCount> totalGained;
    FixedArray<float, kResourceCount> totalLost;

private:
    friend ArchivedRecord<ResourceChangeTotals>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        for (int32_t resource = 0; resource < kResourceCount; ++resource) {
            fields(u"resourceChangeContextCount", u"context", contexts[resource]);
            fields(u"totalGained", totalGained[resource]);
            fields(u"totalLost", totalLost[resource]);
        }
    }
};
// Read and Write are made in PlayerStats.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(ResourceChangeTotals)

constexpr int32_t kStatCountTypeCount = EnumCount<StatCountType>();

class PlayerEntityCounts final : public ArchivedRecord<PlayerEntityCounts> {
public:
    using Counts = FixedArray<int32_t, kStatCountTypeCount>;

    Counts alive;
    Counts built;
    Counts lost;
    Counts killed;

private:
    friend ArchivedRecord<PlayerEntityCounts>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        for (Counts* counts : {&alive, &built, &lost, &killed})
            fields(u"entityCountTypeCount", u"entityTypeCount", *counts);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerEntityCounts)

class PlayerMiscStats final : public ArchivedRecord<PlayerMiscStats> {
public:
    float& operator[](PlayerMiscStat stat) { return values[static_cast<int32_t>(stat)]; }
    float operator[](PlayerMiscStat stat) const { return values[static_cast<int32_t>(stat)]; }

    FixedArray<float, kPlayerMiscStatCount> values;

private:
    friend ArchivedRecord<PlayerMiscStats>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"miscStatCount", u"miscStat", values);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerMiscStats)

// The up to three counts an entity enters: its specific kind from its
// definition, its general kind and, for a planet module, its slot kind.
FixedVector<StatCountType, 3> GetStatCountTypes(const Entity& entity);

class PlayerStats final : public ArchivedRecord<PlayerStats> {
public:
    explicit PlayerStats(PlayerFacet& player) : player_(player) {}

    // A new entity of its owner: built and alive counts.
    static void RecordEntityBuilt(const Entity& entity);
    // A loss for the owner, a kill for the killer's owner, and a pirate
    // killed when the owner is the pirate raider.
    static void RecordEntityDestroyed(const Entity& entity, const Entity* killer);
    // While the game records statistics; nothing for an entity without an
    // owner or an index without a player.
    static void AddMiscStatForOwner(const Entity& entity, PlayerMiscStat stat, float amount);
    void AddMiscStat(PlayerMiscStat stat, float amount);
    // The values sampled from the player's state before each sample of the
    // game's statistics.
    void UpdateSampledMiscStats();
    // Each normal player's share of all the culture points the connections'
    // ends can hold, in percent (its misc statistic 27); nothing changes
    // without a connection.
    static void UpdateCulturePercentages(const PlayerSystem& players, const EntityList& connections);

    ResourceChangeTotals resourceChangeTotals;
    PlayerEntityCounts playerEntityCounts;
    PlayerMiscStats playerMiscStats;

private:
    friend ArchivedRecord<PlayerStats>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"resourceChangeTotals", resourceChangeTotals);
        fields(u"playerEntityCounts", playerEntityCounts);
        fields(u"playerMiscStats", playerMiscStats);
    }

    PlayerFacet& player_;
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerStats)

} // namespace Tarv
