/*
 * Holds the schedule of a galaxy tick as one list of rows, each a pass and its period, and expands
 * that list twice at compile time: into the table of periods and into the table of names. Since
 * both tables come from the same rows, they have one length, and an index means the same pass in
 * both. A compile-time check ties each row's position to its pass's value, which lets the name
 * lookup index by the pass itself. The tables are constants, so both accessors hand out views of
 * them and neither copies nor allocates.
 */
#include "galaxy/systems/GalaxyPass.h"

#include <array>

namespace Tarv {

namespace {

// The row carries the bare enumerator and the macro qualifies it: X(SensorUpdate, 50) becomes
// GalaxyPassPeriod{GalaxyPass::SensorUpdate, 50}, with the trailing comma parting it from the next
// row.
#define TARV_GALAXY_PASS(pass, period) GalaxyPassPeriod{GalaxyPass::pass, period},
// The pass is turned into a string literal and the u prefix is pasted on, so X(Stars, 1) gives
// u"Stars". A name is therefore the enumerator's own spelling, and renaming an enumerator renames
// the pass for whoever reads the name.
#define TARV_GALAXY_PASS_NAME(pass, period) u## #pass,
// Pass, period in frames, in tick order.
#define TARV_GALAXY_SCHEDULE(X)                                                                                        \
    X(RenderBasis, 1)                                                                                                  \
    X(SensorUpdate, 50)                                                                                                \
    X(SensorStagger, 1)                                                                                                \
    X(PlayerResearch, 100)                                                                                             \
    X(PlayerUpdate, 100)                                                                                               \
    X(PlayerRankings, 5000)                                                                                            \
    X(CapitalShips, 100)                                                                                               \
    X(OrbitSystem, 50)                                                                                                 \
    X(PlanetSystem, 50)                                                                                                \
    X(AIUpdate, 1)                                                                                                     \
    X(SpaceMines, 100)                                                                                                 \
    X(Stars, 1)                                                                                                        \
    X(StarBases, 1)                                                                                                    \
    X(Squads, 50)                                                                                                      \
    X(SquadBasis, 10)                                                                                                  \
    X(EntryVehicles, 10)                                                                                               \
    X(Frigates, 100)                                                                                                   \
    X(Damage, 1)                                                                                                       \
    X(ShipPhysics, 10)                                                                                                 \
    X(CollisionBubbles, 10)                                                                                            \
    X(SmallCraftPhysics, 10)                                                                                           \
    X(AntiMatter, 50)                                                                                                  \
    X(Buffs, 50)                                                                                                       \
    X(CannonShells, 10)                                                                                                \
    X(Abilities, 50)                                                                                                   \
    X(Cargo, 100)                                                                                                      \
    X(PirateRaids, 100)                                                                                                \
    X(DebrisStagger, 1)                                                                                                \
    X(PlanetModules, 1)                                                                                                \
    X(Market, 1)                                                                                                       \
    X(VictoryCheck, 1)                                                                                                 \
    X(DeadPass, 1)                                                                                                     \
    X(Flush, 1)

// The length is deduced from the rows, so a new row needs no count changed here.
constexpr std::array kSchedule = {TARV_GALAXY_SCHEDULE(TARV_GALAXY_PASS)};
// Sized by the schedule rather than by a number of its own, which keeps the two tables in step.
constexpr std::array<std::u16string_view, kSchedule.size()> kNames = {TARV_GALAXY_SCHEDULE(TARV_GALAXY_PASS_NAME)};

#undef TARV_GALAXY_PASS
#undef TARV_GALAXY_PASS_NAME
#undef TARV_GALAXY_SCHEDULE

// The schedule lists the passes in the order of their values.
constexpr bool InValueOrder()
{
    // Each row's position must equal its pass's value: Stars has the value 11 and is the twelfth
    // row, at index 11. Were the SensorUpdate row left out, SensorStagger, of value 2, would stand
    // at index 1 and the check would fail.
    for (size_t i = 0; i < kSchedule.size(); ++i) {
        if (static_cast<size_t>(kSchedule[i].pass) != i)
            return false;
    }
    return true;
}
// Checked while compiling, so rows out of order stop the build instead of giving passes each
// other's names.
static_assert(InValueOrder());

} // namespace

// The span points into a constant of static storage, so it stays valid for the whole run.
std::span<const GalaxyPassPeriod> GalaxySchedule()
{
    return kSchedule;
}

std::u16string_view GalaxyPassName(GalaxyPass pass)
{
    const auto index = static_cast<size_t>(pass);
    // The cast makes a negative value a very large index, so this one comparison turns away values
    // on both sides of the range, and they get an empty name.
    return index < kNames.size() ? kNames[index] : std::u16string_view();
}

} // namespace Tarv
