#pragma once
// The fighting strength of a set of entities: their damage per second by
// attack type, the effective hit points of their combat and non-combat
// entities by armour type, and their slot weights by target type and by
// frigate role. Each player's knowledge of an orbit body keeps three: its
// own, the allied and the enemy entities seen there. Two summaries are
// compared through the time each needs to destroy the other's combat hit
// points.
//
// The hit points, damage and slot weights come from the damage, weapon,
// attacker and squad facets; an entity whose facets are not built adds
// nothing to them.

#include "archive/ArchiveFields.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;

class FleetInfo final : public ArchivedRecord<FleetInfo> {
public:
    static constexpr int32_t kAttackTypeCount = 9;
    static constexpr int32_t kArmorTypeCount = 7;
    static constexpr int32_t kTargetTypeCount = 14;
    static constexpr int32_t kFrigateRoleCount = 17;
    // The target type of mines and mine-laying modules.
    static constexpr int32_t kMineTargetType = 10;

    using HitPoints = FixedArray<float, kArmorTypeCount>;

    void Clear();
    void AddEntity(const Entity& entity, bool useMaximum, const Entity* player, bool onlyFinished);
    void AddEntityList(const EntityList& list, const Entity* player);
    void Add(const FleetInfo& other);
    bool HasAnyDps() const;
    float GetTotalDps() const;

    // The seconds the attacker needs to destroy the hit points; the largest
    // float when it cannot hurt one of the armour types present.
    static float GetTimeToDestroy(const HitPoints& hitPoints, const FleetInfo& attacker);
    // The time a needs to destroy b over the time b needs to destroy a.
    static float GetTimeToDestroyRatio(const FleetInfo& a, const FleetInfo& b);
    static bool IsOutmatchedBy(const FleetInfo& a, const FleetInfo& b, float threshold);

    // The supply slots of a ship, 1.0 for anything else until the weights
    // that need the player's reference frigate are built.
    static float GetSlotWeight(const Entity& entity, const Entity* player);

    FixedArray<float, kAttackTypeCount> dps{};
    HitPoints combatHitPoints{};
    HitPoints nonCombatHitPoints{};
    FixedArray<float, kTargetTypeCount> targetTypeWeight{};
    FixedArray<float, kFrigateRoleCount> frigateRoleWeight{};

private:
    friend ArchivedRecord<FleetInfo>;
    template <class Fields>
    void ArchiveFields(Fields& fields);
};
// Read and Write are made in FleetInfo.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(FleetInfo)

// "Light" to "Structure"; empty outside 0 to 13.
std::u16string_view GetTargetTypeName(int32_t targetType);

} // namespace Tarv
