#pragma once
// The collision shapes of a solid object: its mesh's oriented box, and for
// a mover three shapes stretched toward its final destination (a capsule,
// a box and a sphere), brought up to date before use (rebuilt only when
// what they are built from changed): the box by every collision pass, the
// three path shapes by the pass that looks ahead. Never saved. The galaxy's collision pass compares only the entities of one
// collision bubble (CollisionBubbles.h): the separation step pushes
// overlapping bodies apart, the look-ahead step queues detours
// (Collision.h).

#include "foundation/math/Matrix3.h"
#include "foundation/math/OrientedBox.h"
#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyBasis.h"
#include "foundation/space/GalaxyPosition.h"

namespace Tarv {

class Entity;
class Mesh;

// An oriented box whose centre is an offset from its entity's position.
struct CollisionBox {
    Vector3 centre;
    Vector3 halfExtents;
    Matrix3 orientation{};

    // The box about its own centre, relative to its entity.
    OrientedBox Oriented() const
    {
        OrientedBox box;
        Orient(box);
        return box;
    }
    // The box as Oriented() gives it, and its own radii (OrientedBox.h),
    // kept from the first box test after a change to the half extents or
    // the orientation, which MarkChanged reports: most boxes are rebuilt
    // far more often than they are tested, and a tested box is often
    // tested many times.
    const OrientedBox& Shape() const
    {
        if (!shapeTaken_)
            TakeShape();
        return shape_;
    }
    const BoxOwnRadii& OwnRadii() const
    {
        if (!shapeTaken_)
            TakeShape();
        return radii_;
    }
    void MarkChanged() { shapeTaken_ = false; }

private:
    // Writes the box as Oriented() gives it over box: the kept box is
    // written in place, where a copy of Oriented() cleared and copied it.
    void Orient(OrientedBox& box) const
    {
        box.centre = centre;
        box.halfExtent[0] = halfExtents.x;
        box.halfExtent[1] = halfExtents.y;
        box.halfExtent[2] = halfExtents.z;
        for (int32_t i = 0; i < 3; ++i)
            box.axis[i] = orientation.Row(i);
    }
    // Out of line and cold: worked out here, the radii kept the box test
    // that reads them from being inlined.
    [[gnu::cold, gnu::noinline]] void TakeShape() const;

    mutable OrientedBox shape_;
    mutable BoxOwnRadii radii_;
    mutable bool shapeTaken_ = false;
};

class ICollidable {
public:
    explicit ICollidable(Entity& owner) : owner_(owner) {}
    ICollidable(const ICollidable&) = delete;
    ICollidable& operator=(const ICollidable&) = delete;
    virtual ~ICollidable() = default;

    // The rigid body's velocity for ships, the orbit velocity for modules,
    // zero for bodies that do not move.
    virtual Vector3 GetVelocity() const = 0;
    // False only while the entity's front order is an ability that forbids
    // colliding; the orders answer it once they are built. The answer is
    // the same whatever the other entity: the look-ahead asks it once a
    // mover.
    virtual bool CanCollideWith(const Entity& /*other*/) const { return true; }
    // The mesh whose box the shapes take; the mesh facet answers it once it
    // is built. Null for none: a zero box.
    virtual const Mesh* GetCollisionMesh() const = 0;
    // The basis the shapes follow: the spatial facet's. A class that holds
    // the basis itself answers without asking for the facet, whose line
    // the shapes' refresh would read for nothing else.
    virtual const GalaxyBasis& GetCollisionBasis() const;

    // Rebuilds the shapes when the basis, the radius, the mesh or the final
    // destination differ, to the bit, from those they were last built from.
    void UpdateShapes();
    // Brings the mesh's box alone up to date, by the same rule; the path
    // shapes, which only the look-ahead reads, wait for UpdateShapes, which
    // then builds them from what holds at that time, as it would have.
    void UpdateMeshBox();
    // A non-empty move queue, a velocity above 0.1 units a second, or a
    // star base.
    bool IsActive() const;

    Entity& Owner() const { return owner_; }

    bool avoidanceActive = false;
    // Relative to the entity's position; the radius is -1 until built.
    Vector3 pathCapsuleStart;
    Vector3 pathCapsuleEnd;
    float pathCapsuleRadius = -1.0f;
    CollisionBox meshBox;
    CollisionBox pathBox;
    GalaxyPosition pathSphereCentre;
    float pathSphereRadius = 0.0f;

private:
    // What the mesh's box was last built from: with the mesh's own centre,
    // the box's centre is known without turning it again.
    struct BoxSource {
        Matrix3 orientation;
        const Mesh* mesh = nullptr;
        Vector3 meshCentre;
        bool built = false;
    };
    // What the path shapes were last built from; a box built anew makes
    // them due.
    struct PathSource {
        GalaxyPosition position;
        Matrix3 orientation;
        GalaxyPosition destination;
        float radius = 0.0f;
        bool built = false;
    };

    void BuildMeshBox(const Matrix3& orientation, const Mesh* mesh);
    void BuildPaths(const GalaxyBasis& basis, const GalaxyPosition& destination, float radius);

    Entity& owner_;
    BoxSource boxSource_;
    PathSource pathSource_;
};

} // namespace Tarv
