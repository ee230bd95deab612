/*
 * Answers questions about order kind numbers by table lookup and comparison; any int32_t may be
 * passed, since out-of-range values give null or false.
 */
#include "facets/movement/OrderKind.h"

#include <array>
#include <cstddef>

namespace Tarv {

namespace {

// Indexed by kind, so entries must keep the order of the constants: kNames[12] is AUTODOCK. A
// missing entry would still compile, shifting later names and leaving a null at the end.
constexpr std::array<const char16_t*, OrderKind::kCount> kNames{
    u"NONE",    u"ATTACK",         u"ATTACKAUTO",        u"BOMB",
    u"BOMBAUTO", u"EXPLORE",       u"MOVETOLERANCE",     u"MOVEARBITRARY",
    u"MOVEARBITRARYAUTO", u"USETARGETABILITY", u"USETARGETABILITYAUTO", u"DOCK",
    u"AUTODOCK", u"LAUNCH",        u"FORCEHYPERSPACE",   u"EXITGRAVITYWELL",
    u"Retreat",
};

} // namespace

const char16_t* GetOrderKindName(int32_t kind)
{
    return kind >= 0 && kind < OrderKind::kCount ? kNames[static_cast<std::size_t>(kind)] : nullptr;
}

bool IsAutomaticOrderKind(int32_t kind)
{
    using namespace OrderKind;
    return kind == kAttackAuto || kind == kBombAuto || kind == kMoveArbitraryAuto || kind == kUseTargetAbilityAuto ||
           kind == kAutoDock || kind == kLaunch;
}

bool IsKnownOrderKind(int32_t kind)
{
    return kind > OrderKind::kNone && kind < OrderKind::kCount;
}

bool IsAbilityOrderKind(int32_t kind)
{
    return kind == OrderKind::kUseTargetAbility || kind == OrderKind::kUseTargetAbilityAuto;
}

} // namespace Tarv
