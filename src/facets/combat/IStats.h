#pragma once
// The combat statistics of a ship or structure: fighters built and lost,
// damage taken and done, kills by class, and the damage done in the
// current and the previous window of 15 seconds.

#include "facets/FacetState.h"
#include "foundation/containers/FixedArray.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;

enum class StatType : int32_t {
    NumFightersBuilt,
    NumFightersLost,
    ShieldDamageTaken,
    HullDamageTaken,
    ShieldDamageDone,
    HullDamageDone,
    NumFightersKilled,
    NumFrigatesKilled,
    NumCapitalShipsKilled,
    NumModulesKilled,
    NumStarBasesKilled,
};

class IStats : public ArchivedFacetState<IStats> {
public:
    static constexpr int32_t kStatCount = 11;
    // A window of recent damage lasts this long.
    static constexpr float kRecentDamageWindow = 15.0f;

    virtual ~IStats() = default;

    float Get(StatType type) const;
    void Add(StatType type, float amount);
    // The damage done now goes into the current window, or opens a new one.
    void RecordRecentDamage(float amount);

    FixedArray<float, kStatCount> statistics{};
    float recentDamageBackBuffer = 0.0f;
    float recentDamageFrontBuffer = 0.0f;
    float recentDamageTime = 0.0f;

private:
    friend ArchivedFacetState<IStats>;
    template <class Fields>
    void ArchiveState(Fields& fields);
};

// "NumFightersBuilt" to "NumStarBasesKilled"; empty outside 0 to 10.
std::u16string_view GetStatTypeName(StatType type);
// Adds the amount to the target's statistic and to the attacker's (and the
// attacker's recent damage); either may be null.
void AddDamageStatistics(Entity* attacker, Entity* target, float amount, StatType targetType, StatType attackerType);
void IncrementStat(Entity* entity, StatType type);

} // namespace Tarv
