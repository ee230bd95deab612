#pragma once
// Whether a ship can serve in an attack: a capital ship that can attack,
// or a frigate with a role the attack allows. The attack-planet mission
// asks it with its own allowances; the computer player's planners and the
// strength summaries ask it with theirs.

namespace Tarv {

class Entity;

// The roles an attack takes beyond the fighting ones.
struct AttackAllowances {
    bool siege = false;
    bool scout = false;
    bool antiModule = false;
    bool antiMine = false;
};

bool IsAttackCapableShip(const Entity& ship, const AttackAllowances& allowed);

} // namespace Tarv
