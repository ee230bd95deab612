#pragma once
// One of the build AI's eight planners. Each works on its part of the
// player's build record (PlayerBuildAI), so it holds nothing of its own
// and is made afresh for every planning step.

namespace Tarv {

class BuildAIUpdater {
public:
    // Rebuilds the wish lists; every planning step.
    virtual void RefreshBuildLists() = 0;
    // Something that should pre-empt the rotation.
    virtual bool HasPriorityBuild() = 0;
    // Tries to buy the next thing: true when finished for now (nothing to
    // do, or blocked in a way waiting will not cure), false to keep the
    // turn (waiting for money).
    virtual bool TryBuild() = 0;
    // The turn was handed over: refills the optional list when the
    // priority list is empty.
    virtual void RefillWhenEmpty() = 0;
    // The last result of TryBuild, in the record.
    virtual bool& StateSkipped() = 0;

protected:
    ~BuildAIUpdater() = default;
};

} // namespace Tarv
