/*
 * Keeps an entity's running combat totals and a two-buffer record of the damage it recently dealt.
 * AddDamageStatistics adds one amount to both sides of a hit, and IncrementStat counts single
 * events; both go through HolderOf, so a fighter without statistics of its own adds to its
 * squad's. A side with no holder is passed over. The totals, both buffers and the window's start
 * time are archived together.
 */
#include "facets/combat/IStats.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "facets/SquadCombatQueries.h"
#include "foundation/CheckSum.h"
#include "foundation/GameClock.h"

#include <array>

namespace Tarv {

namespace {

// In the order of StatType's values, since one index picks both name and total; the names also
// label the archived fields.
constexpr std::array<std::u16string_view, IStats::kStatCount> kStatNames = {
    u"NumFightersBuilt",  u"NumFightersLost",   u"ShieldDamageTaken",     u"HullDamageTaken",
    u"ShieldDamageDone",  u"HullDamageDone",    u"NumFightersKilled",     u"NumFrigatesKilled",
    u"NumCapitalShipsKilled", u"NumModulesKilled", u"NumStarBasesKilled"};

int32_t Index(StatType type)
{
    return static_cast<int32_t>(type);
}

bool IsStat(StatType type)
{
    return Index(type) >= 0 && Index(type) < IStats::kStatCount;
}

// The entity's own statistics, or a fighter's squad's.
IStats* HolderOf(Entity* entity)
{
    if (!entity)
        return nullptr;
    if (IStats* stats = entity->GetIStats())
        return stats;
    Entity* squad = entity->GetIFighter() ? GetFighterSquadEntity(*entity) : nullptr;
    return squad ? squad->GetIStats() : nullptr;
}

} // namespace

std::u16string_view GetStatTypeName(StatType type)
{
    return IsStat(type) ? kStatNames[static_cast<size_t>(Index(type))] : std::u16string_view();
}

float IStats::Get(StatType type) const
{
    return IsStat(type) ? statistics[Index(type)] : 0.0f;
}

void IStats::Add(StatType type, float amount)
{
    if (IsStat(type))
        statistics[Index(type)] += amount;
}

void IStats::RecordRecentDamage(float amount)
{
    const auto now = static_cast<float>(GetGameTime());
    // A window starts at its first hit and turns over only when a later hit comes. Hits of 10 and
    // 5 within it make the back buffer 15; a 7 after it moves 15 to the front and starts the back
    // at 7.
    if (now - recentDamageTime > kRecentDamageWindow) {
        recentDamageTime = now;
        recentDamageFrontBuffer = recentDamageBackBuffer;
        recentDamageBackBuffer = amount;
    } else {
        recentDamageBackBuffer += amount;
    }
}

template <class Fields>
void IStats::ArchiveState(Fields& fields)
{
    for (int32_t i = 0; i < kStatCount; ++i)
        fields(kStatNames[static_cast<size_t>(i)], statistics[i]);
    fields(u"recentDamageDoneBackBuffer", recentDamageBackBuffer);
    fields(u"recentDamageDoneFrontBuffer", recentDamageFrontBuffer);
    fields(u"recentDamageTime", recentDamageTime);
}

TARV_SUMMED_STATE(IStats)

void AddDamageStatistics(Entity* attacker, Entity* target, float amount, StatType targetType, StatType attackerType)
{
    if (IStats* stats = HolderOf(target))
        stats->Add(targetType, amount);
    if (IStats* stats = HolderOf(attacker)) {
        stats->Add(attackerType, amount);
        stats->RecordRecentDamage(amount);
    }
}

void IncrementStat(Entity* entity, StatType type)
{
    if (IStats* stats = HolderOf(entity))
        stats->Add(type, 1.0f);
}

} // namespace Tarv
