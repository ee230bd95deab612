#pragma once
// The facet that ties a fighter to its squad and, through the squad's
// owner, to its carrier: whether it sits in the hangar, where in the
// squad's formation it flies, and whether it is an illusion that expires.
// A fighter launches from one of its carrier's hangar points, chosen by its
// id.

#include "facets/FacetState.h"
#include "facets/squads/FighterRoutines.h"
#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyBasis.h"

#include <cstdint>

namespace Tarv {

class Entity;
class IFighterDefinition;

class IFighter : public ArchivedFacetState<IFighter> {
public:
    IFighter(Entity& fighter, const IFighterDefinition& definition)
        : routines(fighter), fighter_(fighter), definition_(definition)
    {
    }
    IFighter(const IFighter&) = delete;
    IFighter& operator=(const IFighter&) = delete;
    // Leaves the squad, with no killer.
    virtual ~IFighter();

    bool IsDocked() const { return docked; }
    // A launched fighter is placed at its launch basis by the launch; a
    // docking one hands a camera that follows it to its carrier.
    void SetDocked(bool isDocked);
    // Out of the hangar at the launch basis; false (nothing changes) without
    // a carrier with hangar points.
    bool Launch();
    // The carrier's hangar point of index (id mod count), in the galaxy.
    bool GetLaunchBasis(GalaxyBasis& out) const;
    // From the carrier's centre to a radius ahead of the launch point, plus
    // the formation offset.
    Vector3 GetLaunchOffset() const;
    // Zero for the squad's first fighter.
    Vector3 GetFormationOffset() const;
    // A random direction of the synchronised stream times the definition's
    // distance.
    void InitFormationOffset();
    // The entity class takes its mesh; a prototype holds none.
    virtual void ApplyMesh() {}
    // Temporary: destroyed quietly once the game time passes the expiry.
    void MarkTemporary(float expiryTime);

    // After a load of damaged state: a link to a squad that does not hold
    // the fighter is dropped.
    void DropSquadNotHolding();

    const IFighterDefinition& Definition() const { return definition_; }

    // The fast fighter step: the routine of the squad's order.
    void FastUpdate() { routines.FastUpdate(); }

    Entity* squad = nullptr;
    bool docked = true;
    FighterRoutineSet routines;
    bool noOrderSinceLaunch = true;
    Vector3 formationOffset;
    bool isIllusion = false;
    float illusionExpiryTime = 0.0f;

private:
    friend ArchivedFacetState<IFighter>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    Entity& fighter_;
    const IFighterDefinition& definition_;
};

// The owner of the fighter's squad, or its illusion owner; null without a
// fighter facet or a squad.
Entity* GetFighterCarrier(const Entity* fighter);

} // namespace Tarv
