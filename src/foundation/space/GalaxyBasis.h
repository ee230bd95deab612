#pragma once
// A galaxy position with an orientation: where a thing is and how it is
// turned. Rows of the orientation are right, up, forward. A basis is a
// plain value held in place by its owners; copies take the nine floats and
// the position as they are, and only the operations that say so
// re-orthonormalise. A read takes the orientation as stored.

#include "archive/ArchiveFields.h"
#include "foundation/SumEachFloat.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Matrix4.h"
#include "foundation/space/GalaxyPosition.h"

#include <cstdint>

namespace Tarv {

class GalaxyBasis : public ArchivedRecord<GalaxyBasis> {
public:
    GalaxyBasis() = default;
    GalaxyBasis(const Matrix3& rotation, const GalaxyPosition& where) : orientation(rotation), position(where) {}
    GalaxyBasis(const GalaxyBasis&) = default;
    GalaxyBasis& operator=(const GalaxyBasis&) = default;
    virtual ~GalaxyBasis() = default;

    // The basis as a 4x4 transform in the camera's frame: the orientation
    // rows, then the offset from the camera as the translation row.
    Matrix4 GetMatrixRelativeTo(const GalaxyPosition& camera) const;

    // A copy of the source whose orientation is then re-orthonormalised.
    void AssignOrthonormalized(const GalaxyBasis& source);
    void SetPosition(const GalaxyPosition& where) { position = where; }
    // Copies the rows in and re-orthonormalises them.
    void SetOrientation(const Matrix3& rotation);
    // At the position, facing along direction with up as near to `up` as
    // possible; a direction or up too short to normalise gives an all-zero
    // orientation.
    void SetFromPositionAndDirection(const GalaxyPosition& where, const Vector3& up, const Vector3& direction);

    // A frame given in this basis's own axes (a mesh point's), carried out
    // into the galaxy: its position turned and moved with the basis, its
    // orientation turned and re-orthonormalised.
    GalaxyBasis Carry(const Vector3& localPosition, const Matrix3& localOrientation) const;

    bool operator==(const GalaxyBasis& other) const
    {
        return orientation == other.orientation && position == other.position;
    }

    Matrix3 orientation = IdentityMatrix3();
    GalaxyPosition position;

private:
    friend ArchivedRecord<GalaxyBasis>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"Pos", position);
        fields.SummedAs(u"Rot", orientation, SumEachRow{});
    }
};
// Read and Write are made in GalaxyBasis.cpp, not in every source that
// includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GalaxyBasis)

} // namespace Tarv
