#pragma once
// An entry vehicle's descent: launched from a ship toward a point on a
// planet, it flies there under its move queue (state 0, descending), and
// once it is deep enough in the planet's atmosphere lands (state 1): when
// its moves are done it shows its surface impact, the planet lets it go
// and it leaves the galaxy (state -1, finished). A vehicle is listed by the
// planet among its arriving vehicles from its start until it lands.
//
// Saved state is outside data: a target that is no planet is none, and an
// entry state other than 0 and 1 reads as finished. A vehicle without a
// planet leaves the galaxy at its next update.

#include "archive/ArchiveFields.h"
#include "facets/FacetState.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyPosition.h"
#include "foundation/space/GalaxyPositionOffset.h"

#include <cstdint>

namespace Tarv {

class Entity;
class EntityDefName;
class EntityGalaxyCallback;
class IEntryVehicleDefinition;

class IEntryVehicle : public ArchivedFacetState<IEntryVehicle> {
public:
    static constexpr int32_t kFinished = -1;
    static constexpr int32_t kDescending = 0;
    static constexpr int32_t kLanding = 1;

    IEntryVehicle(Entity& owner, IEntryVehicleDefinition& definition) : owner_(owner), definition_(definition) {}
    IEntryVehicle(const IEntryVehicle&) = delete;
    IEntryVehicle& operator=(const IEntryVehicle&) = delete;
    virtual ~IEntryVehicle() = default;

    // A new vehicle of the definition in the launcher's galaxy: it moves as
    // the launcher moves, starts at the launch offset in the launcher's
    // frame turned by the launch orientation, is a child of the planet and
    // starts toward the impact point. Null when none is made.
    static Entity* Launch(EntityDefName& definitionName, Entity& launcher, const Vector3& launchOffset,
                          const Matrix3& launchOrientation, Entity* planet, const GalaxyPositionOffset& impactPointOffset);
    // Listed as arriving by the planet, descending, moving toward the
    // impact point, coloured for the launcher's owner, with its launch
    // sound.
    void Start(Entity* planet, const GalaxyPositionOffset& impactPointOffset, Entity* launcher);
    // One step of the galaxy's entry-vehicle pass.
    void Update();
    // The planet's basis applied to the impact point offset.
    GalaxyPosition GetImpactPoint() const;
    // The entity class colours its exhaust for the owner of the entity.
    virtual void ApplyOwnerColor(Entity* /*entity*/) {}

    // The target, or null when it is none or no planet.
    Entity* GetTargetPlanet() const;
    const GalaxyPositionOffset& GetImpactPointOffset() const { return impactPointOffset_; }
    int32_t GetEntryState() const { return entryState_; }
    void ForgetPlanet(const Entity* planet);
    // After a load: a target that is no planet reads as none, and only a
    // planet leaving is forgotten, so the link is dropped.
    void ForgetStrayTarget();

protected:
    // The entity class takes its mesh as the vehicle starts.
    virtual void ApplyMesh() {}

private:
    friend ArchivedFacetState<IEntryVehicle>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    void Land(Entity* planet);

    Entity& owner_;
    IEntryVehicleDefinition& definition_;
    Entity* targetPlanet_ = nullptr;
    GalaxyPositionOffset impactPointOffset_{GalaxyPositionOffset::kLocalSpace, {}};
    int32_t entryState_ = kFinished;
};

} // namespace Tarv
