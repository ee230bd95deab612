#pragma once
// Where an entity is in space, how it is turned and how large it is. The
// entity class answers the basis and the radius from its own members (so
// the basis stays at one address while the entity lives, and walks may
// keep that address instead of asking this facet each time); the
// facet keeps the bounding sphere the collision pass last took from them.
// ISpatialModification gives write access to the same basis (every spatial
// class but the squad, which has no basis of its own).

#include "foundation/space/GalaxyBasis.h"
#include "foundation/space/GalaxyPosition.h"

#include <cstdint>

namespace Tarv {

class ISpatial {
public:
    virtual ~ISpatial() = default;

    virtual const GalaxyBasis& GetBasis() const = 0;
    virtual float GetRadius() const = 0;

    // Takes the basis position and the radius into the cached sphere.
    const GalaxySphere& UpdateBoundingSphere();
    const GalaxySphere& BoundingSphere() const { return boundingSphere_; }
    // The basis, the radius, then the refreshed sphere's position and
    // radius.
    int32_t ComputeCheckSum();
    // That sum as a term of the entity's checksum: none of it is saved
    // where the list stands.
    template <class Fields>
    void SumSpatial(Fields& fields)
    {
        fields.SumTerm(u"Spatial", [this] { return ComputeCheckSum(); });
    }

private:
    GalaxySphere boundingSphere_;
};

class ISpatialModification {
public:
    virtual ~ISpatialModification() = default;

    virtual GalaxyBasis& GetModifiableBasis() = 0;
};

} // namespace Tarv
