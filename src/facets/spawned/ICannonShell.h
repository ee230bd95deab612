#pragma once
// A cannon shell's flight: fired at a planet by a planetary cannon, it
// speeds up toward the planet's centre and strikes once it has passed it,
// applying its buff, showing the impact and leaving the galaxy. The speed
// is the distance covered per update. The shell's place is its entity's
// (ISpatialModification); the facet holds the speed and the target.
//
// The target is saved by id; a saved target that is no planet is outside
// data and strikes nothing: the shell leaves at its next update.

#include "archive/ArchiveFields.h"
#include "facets/FacetState.h"

#include <cstdint>

namespace Tarv {

class Entity;
class GalaxyBasis;
class ICannonShellDef;

class ICannonShell : public ArchivedFacetState<ICannonShell> {
public:
    ICannonShell(Entity& owner, ICannonShellDef& definition) : owner_(owner), definition_(definition) {}
    ICannonShell(const ICannonShell&) = delete;
    ICannonShell& operator=(const ICannonShell&) = delete;
    virtual ~ICannonShell() = default;

    // At the launch basis, owned by the player, a child of the planet; a
    // shell fired by anyone but the local player is announced.
    void Launch(Entity* planet, const GalaxyBasis& launchBasis, int32_t playerIndex);
    // One step of the flight: the speed grows by the acceleration over the
    // elapsed seconds up to the cap, and the shell moves that far toward
    // the planet's centre; at or past the centre it strikes.
    void Update(float elapsed);
    // The buff on the planet, the impact's sights and sounds, and the shell
    // leaves the galaxy (also without a planet).
    void Impact(Entity* planet);

    // The target, or null when it is none or no planet.
    Entity* GetTargetPlanet() const;
    float GetSpeed() const { return speed_; }
    const ICannonShellDef& Definition() const { return definition_; }
    // A planet that leaves the galaxy is no longer struck.
    void ForgetPlanet(const Entity* planet);
    // After a load: a target that is no planet reads as none, and only a
    // planet leaving is forgotten, so the link is dropped.
    void ForgetStrayTarget();

protected:
    // The entity class takes its mesh as the shell is launched.
    virtual void ApplyMesh() {}

private:
    friend ArchivedFacetState<ICannonShell>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    void ShowImpact(Entity& planet, bool absorbed);

    Entity& owner_;
    ICannonShellDef& definition_;
    Entity* targetPlanet_ = nullptr;
    float speed_ = 0.0f;
};

} // namespace Tarv
