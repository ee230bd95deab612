#pragma once
// The kinds of order an entity's order queue holds, their names as the
// debug text and the log print them, and which of them the game issues by
// itself.

#include <cstdint>

namespace Tarv {

namespace OrderKind {
constexpr int32_t kNone = 0;
constexpr int32_t kAttack = 1;
constexpr int32_t kAttackAuto = 2;
constexpr int32_t kBomb = 3;
constexpr int32_t kBombAuto = 4;
constexpr int32_t kExplore = 5;
constexpr int32_t kMoveTolerance = 6;
constexpr int32_t kMoveArbitrary = 7;
constexpr int32_t kMoveArbitraryAuto = 8;
constexpr int32_t kUseTargetAbility = 9;
constexpr int32_t kUseTargetAbilityAuto = 10;
constexpr int32_t kDock = 11;
constexpr int32_t kAutoDock = 12;
constexpr int32_t kLaunch = 13;
constexpr int32_t kForceHyperspace = 14;
constexpr int32_t kExitGravityWell = 15;
constexpr int32_t kRetreat = 16;
constexpr int32_t kCount = 17;
} // namespace OrderKind

// "NONE" to "Retreat"; null outside 0 to 16.
const char16_t* GetOrderKindName(int32_t kind);
// Kinds 2, 4, 8, 10, 12 and 13.
bool IsAutomaticOrderKind(int32_t kind);
// Kinds 1 to 16 (the ones a queue may carry out).
bool IsKnownOrderKind(int32_t kind);
// Kinds 9 and 10, which use one of the owner's abilities.
bool IsAbilityOrderKind(int32_t kind);

} // namespace Tarv
