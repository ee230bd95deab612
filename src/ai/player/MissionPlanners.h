#pragma once
// The planners a computer player runs on each of its AI updates, each
// deciding which missions of its kind the player should have: explore,
// capture resources, colonise, build star bases, lay mines, and the attack
// planner that keeps one attack-planet mission per worthwhile target of an
// objective, with the retreat of the ships that cannot fight. Each holds
// only its player; the state lives in the missions and the player's
// knowledge.

#include <cstdint>

namespace Tarv {

class PlayerFacet;

#define TARV_MISSION_PLANNER(Name)                                                                                     \
    class Name {                                                                                                       \
    public:                                                                                                            \
        explicit Name(PlayerFacet& player) : player_(player) {}                                                        \
        void Update();                                                                                                 \
                                                                                                                       \
    private:                                                                                                           \
        PlayerFacet& player_;                                                                                          \
    };
TARV_MISSION_PLANNER(ExploreMissionPlanner)
TARV_MISSION_PLANNER(CaptureResourcesMissionPlanner)
TARV_MISSION_PLANNER(ColonizeMissionPlanner)
TARV_MISSION_PLANNER(BuildStarBaseMissionPlanner)
TARV_MISSION_PLANNER(BuildMinesMissionPlanner)
#undef TARV_MISSION_PLANNER

class AttackMissionPlanner {
public:
    explicit AttackMissionPlanner(PlayerFacet& player) : player_(player) {}
    // Keeps the missions of the objective (AttackObjective).
    void Update(int32_t attackType);
    // The frigates on no mission: auto-attack off, and the ones that cannot
    // fight withdraw from threats.
    void UpdateRetreats();
    // While the AI is off: the ships whose auto-attack is off get it back.
    void RestoreAutoAttack();

private:
    PlayerFacet& player_;
};

} // namespace Tarv
