#pragma once
// A computer player's spending: eight build planners (ships, research, the
// research, civilian and defence module planners, planet upgrades,
// star-base upgrades, bounties) take the turn one at a time in a fixed
// ring; a planner keeps it while it waits for money. The planners buy as a
// player does, through the player's economy and its entities' own tests and
// queues, top up the credits they lack at the market and note what they
// spent per build type in the player's build record.
//
// Made afresh for each AI update over the record (PlayerBuildAI), which
// holds all that outlives the step.

#include "ai/build/BuildBountyAI.h"
#include "ai/build/BuildPlanetModulesAI.h"
#include "ai/build/BuildPlanetUpgradesAI.h"
#include "ai/build/BuildResearchAI.h"
#include "ai/build/BuildShipsAI.h"
#include "ai/build/BuildStarBaseUpgradesAI.h"
#include "player/PlayerBuildAI.h"

#include <cstdint>

namespace Tarv {

class PlayerFacet;
class Price;

class BuildAI {
public:
    // Seconds between planning steps, by the slot's AI difficulty.
    static float GetPlanningInterval(int32_t aiDifficulty);
    // The market covers what the income would not within this time.
    static constexpr float kIncomeWaitSeconds = 45.0f;

    explicit BuildAI(PlayerFacet& player);
    BuildAI(const BuildAI&) = delete;
    BuildAI& operator=(const BuildAI&) = delete;

    // One planning step when its interval has passed.
    void Update();
    // The first planner (ring order) with a priority build answers.
    bool HasAnyPriorityBuild();
    // Buys the metal and crystal the income would be too slow to bring,
    // then sells surplus resources for the credits the price lacks.
    void TopUpResourcesForPrice(const Price& price);
    void AddSpending(AISpendingType type, float credits);
    // A list planner's turn: the priority list first, and while it stays
    // not empty its result; else, unless another planner has a priority
    // build, the extra list.
    template <class List, class Step>
    bool WorkLists(List& priority, List& extra, Step step)
    {
        if (priority.Count() > 0) {
            const bool result = step(priority);
            if (priority.Count() > 0)
                return result;
        }
        if (HasAnyPriorityBuild())
            return true;
        return step(extra);
    }

    PlayerFacet& Player() const { return player_; }
    PlayerBuildAI& Record() const { return record_; }
    BuildShipsAI& Ships() { return ships_; }
    BuildResearchAI& Research() { return research_; }
    BuildPlanetModulesAI& Modules(int32_t index) { return modules_[index]; }
    BuildPlanetUpgradesAI& PlanetUpgrades() { return planetUpgrades_; }
    BuildBountyAI& Bounty() { return bounty_; }
    // 0 to 7 in ring order.
    BuildAIUpdater& Planner(int32_t index);

    static constexpr int32_t kPlanetUpgradePlanner = 5;
    static constexpr int32_t kBountyPlanner = 7;

private:
    // Entries of the saved lists that name nothing of their kind go.
    void DropWhatNamesNothing();
    void GiveTurnTo(int32_t planner);
    void TopUpResource(int32_t resource, float held, float wanted);
    // Sells metal or crystal while the credits fall short; false to stop.
    bool SellForCredits(const Price& price);

    PlayerFacet& player_;
    PlayerBuildAI& record_;
    BuildShipsAI ships_;
    BuildResearchAI research_;
    BuildPlanetModulesAI modules_[PlayerBuildAI::kModulePlannerCount];
    BuildPlanetUpgradesAI planetUpgrades_;
    BuildStarBaseUpgradesAI starBaseUpgrades_;
    BuildBountyAI bounty_;
};

} // namespace Tarv
