#pragma once
// The star-base upgrade planner: queues further stages of the upgrades of
// the computer player's star bases, one stage at a time on star bases drawn
// at random, up to the count its style allows per turn. It keeps no list.

#include "ai/build/BuildAIUpdater.h"

#include <cstdint>

namespace Tarv {

class BuildAI;
class Entity;
class IStarBaseUpgrade;

class BuildStarBaseUpgradesAI final : public BuildAIUpdater {
public:
    // Results of an upgrade attempt beyond 0 (queued): 1 to 3 short of
    // credits, metal, crystal; 4 short of upgrade points; 5 and 6 at the
    // last stage (queued); 7 research missing; -1 no slot.
    static constexpr int32_t kQueued = 0;
    static constexpr int32_t kNoSlot = -1;

    explicit BuildStarBaseUpgradesAI(BuildAI& ai) : ai_(ai) {}

    void RefreshBuildLists() override {}
    bool HasPriorityBuild() override { return false; }
    bool TryBuild() override;
    void RefillWhenEmpty() override {}
    bool& StateSkipped() override;

    // A random upgrade of the star base that can take a stage; null for
    // none (and then nothing is drawn).
    static IStarBaseUpgrade* ChooseSlot(Entity& starBase);
    int32_t TryUpgrade(Entity& starBase);

private:
    Entity* ChooseStarBase();

    BuildAI& ai_;
};

} // namespace Tarv
