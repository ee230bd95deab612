#pragma once
// The galaxy's squad passes: every 50 frames each living squad owner builds,
// in the order the owners joined, then every squad not leaving runs its
// rules; every 10 frames each squad takes its last known basis. It keeps
// the list of the owners and saves nothing.
//
// An owner leaves the list at the galaxy's own step of a removal
// (ForgetOwner), after the cargo ships let go of what leaves, where the
// pinned order of those steps has it.

#include "entity/model/IndexedEntityList.h"
#include "galaxy/systems/GalaxySystem.h"

#include <array>
#include <cstdint>

namespace Tarv {

class EntityGalaxyCallback;

class SquadSystem final : public GalaxySystem {
public:
    static constexpr std::array kPasses{GalaxyPass::Squads, GalaxyPass::SquadBasis};
    static constexpr int32_t kPeriod = 50;
    static constexpr int32_t kBasisPeriod = 10;

    void RunPass(GalaxySystemHost& galaxy, GalaxyPass pass, int32_t frame) override;
    // An owner that joins dead is never updated.
    void OnEntityAdded(GalaxySystemHost& galaxy, Entity& entity) override;
    void Reserve(int32_t entities) override { owners_.Reserve(entities); }

    // A leaving owner is no longer updated; for good, the temporary squads
    // its buffs made forget it.
    void ForgetOwner(const EntityGalaxyCallback& galaxy, Entity& owner, bool fullRemoval);
    // After a load, once the owners have kept only the squads that name
    // them: squads and fighters keep only the links named from both sides.
    void DropUnlinkedMembers(const EntityGalaxyCallback& galaxy);

    const EntityList& Owners() const { return owners_; }

private:
    // The owners build first, then every squad runs its rules.
    void Update(GalaxySystemHost& galaxy, float seconds);

    IndexedEntityList owners_;
};

} // namespace Tarv
