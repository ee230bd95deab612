/*
 * Fills the counter table from a constant list when the object is constructed. Nothing is loaded
 * from the constants file, so changing a counter means changing the list here.
 */
#include "facets/constants/TargetTypeCounterData.h"

#include <initializer_list>

namespace Tarv {

namespace {

using Role = FrigateRoleType;

// Rows are matched to unit kinds by position alone, so their order must stay that of the header's
// list. A row left off the end would compile and give its kind no counters.
const std::initializer_list<Role> kBuiltInCounters[TargetTypeCounterData::kUnitKindCount] = {
    {Role::Lrm, Role::Heavy, Role::Light},                // Light
    {Role::Carrier, Role::Lrm, Role::Heavy},              // Lrm
    {Role::Light, Role::Lrm, Role::Heavy},                // AntiFighter
    {Role::Carrier, Role::Heavy},                         // Carrier
    {Role::AntiFighter, Role::Carrier, Role::Carrier},    // FighterSquad
    {Role::AntiFighter},                                  // BomberSquad
    {Role::Light, Role::Heavy},                           // Support
    {Role::Carrier, Role::Heavy},                         // Heavy
    {Role::Light, Role::Heavy},                           // Siege
    {Role::Heavy, Role::Carrier},                         // CapitalShip
    {Role::AntiMine},                                     // Mine
    {Role::Lrm, Role::Carrier, Role::AntiModule},         // Turret
    {Role::AntiModule},                                   // StarBase
    {Role::Lrm, Role::Carrier, Role::AntiModule},         // Structure
};

} // namespace

TargetTypeCounterData::TargetTypeCounterData()
{
    for (int32_t kind = 0; kind < kUnitKindCount; ++kind) {
        // Appending keeps the best-first order: kind 3, Carrier, ends up with Carrier, then Heavy.
        // A row may hold at most kMaxCounters roles.
        for (const Role role : kBuiltInCounters[kind])
            counters[kind].PushBack(role);
    }
}

} // namespace Tarv
