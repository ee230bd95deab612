/*
 * Each pass of the build loop draws a star base that has a slot free, then draws a slot on it and
 * tries to queue one stage there. The slot found while choosing the star base only proves that one
 * exists, and the attempt draws its own. An attempt answers with a result code, and the loop turns
 * that code into going on, stopping with true or stopping with false.
 */
#include "ai/build/BuildStarBaseUpgradesAI.h"

#include "ai/build/BuildAI.h"
#include "ai/build/BuildPlanning.h"
#include "entity/model/Entity.h"
#include "facets/Price.h"
#include "facets/production/IStarBase.h"
#include "facets/production/IStarBaseUpgrade.h"
#include "player/PlayerFacet.h"

namespace Tarv {

namespace {

// Stages count from zero, so with a stage count of 4 the last stage is 3 and an upgrade at stage 2
// can still advance. An upgrade with a stage already queued is passed over until its queue is
// empty.
bool CanTakeStage(const IStarBaseUpgrade& upgrade)
{
    return upgrade.GetCurrentStage() < upgrade.GetStageCount() - 1 && upgrade.GetQueuedStageCount(false) == 0;
}

} // namespace

bool& BuildStarBaseUpgradesAI::StateSkipped()
{
    return ai_.Record().buildStarBaseUpgradesAI.stateSkipped;
}

IStarBaseUpgrade* BuildStarBaseUpgradesAI::ChooseSlot(Entity& starBase)
{
    const IStarBase* base = starBase.GetIStarBase();
    if (!base)
        return nullptr;
    EntityList candidates;
    for (Entity* upgrade : base->GetUpgrades())
        if (const IStarBaseUpgrade* facet = upgrade->GetIStarBaseUpgrade(); facet && CanTakeStage(*facet))
            candidates.PushBack(upgrade);
    Entity* chosen = BuildPlanning::DrawEntity(candidates);
    return chosen ? chosen->GetIStarBaseUpgrade() : nullptr;
}

Entity* BuildStarBaseUpgradesAI::ChooseStarBase()
{
    EntityList candidates;
    // ChooseSlot serves only as a test here and its pick is dropped. It still makes a draw for
    // each star base with a free slot, so leaving the call out or adding one shifts the later
    // draws.
    for (Entity* starBase : ai_.Player().entities.ownedStarBases)
        if (ChooseSlot(*starBase))
            candidates.PushBack(starBase);
    return BuildPlanning::DrawEntity(candidates);
}

int32_t BuildStarBaseUpgradesAI::TryUpgrade(Entity& starBase)
{
    IStarBaseUpgrade* upgrade = ChooseSlot(starBase);
    if (!upgrade)
        return kNoSlot;
    const PlayerFacet& player = ai_.Player();
    const Price price = upgrade->GetNextStagePrice(false);
    // The top-up comes before the affordability test below, so that test and the shortage codes
    // judge the resources as the top-up left them.
    ai_.TopUpResourcesForPrice(price);
    if (!upgrade->HasEnoughUpgradePoints(false, false))
        return 4;
    const int32_t last = upgrade->GetStageCount() - 1;
    if (upgrade->GetCurrentStage() >= last)
        return 5;
    if (upgrade->GetCurrentStage() + upgrade->GetQueuedStageCount(false) >= last)
        return 6;
    if (!upgrade->CanAffordNextStage(false, false)) {
        const Price now = upgrade->GetNextStagePrice(false);
        if (player.economy.credits.value < now.credits)
            return 1;
        if (player.economy.metal.value < now.metal)
            return 2;
        // Neither credits nor metal was short, so crystal is what remains.
        return 3;
    }
    if (!upgrade->AreNextStagePrerequisitesMet(false, false, false))
        return 7;
    // The spending is noted before the stage is queued, while the price read is still that of the
    // stage being bought.
    ai_.AddSpending(AISpendingType::StarBaseUpgrade, upgrade->GetNextStagePrice(false).credits);
    upgrade->QueueNextStage();
    return kQueued;
}

bool BuildStarBaseUpgradesAI::TryBuild()
{
    if (ai_.HasAnyPriorityBuild())
        return true;
    const int32_t count = BuildPlanning::StyleCount(ai_.Player(), AIBuildType::UpgradeStarBase);
    if (count <= 0)
        return true;
    for (int32_t queued = 0; queued < count;) {
        Entity* starBase = ChooseStarBase();
        if (!starBase)
            return true;
        // With a count of 3, a first result of 0 and a second of 2, one stage is queued and the
        // answer is false. Had the second been 4 or 7, the answer would be true.
        const int32_t result = TryUpgrade(*starBase);
        if (result == kQueued) {
            ++queued;
            continue;
        }
        return !(result >= 1 && result <= 3);
    }
    return false;
}

} // namespace Tarv
