#pragma once
// A galaxy position with an orientation: where a thing is and how it is
// turned. Rows of the orientation are right, up, forward.

#include "archive/ArchiveFields.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Matrix4.h"
#include "foundation/space/GalaxyPosition.h"

namespace Tarv {

class GalaxyBasis : public ArchivedRecord<GalaxyBasis> {
public:
    GalaxyBasis() = default;
    GalaxyBasis(const Matrix3& rotation, const GalaxyPosition& where) : orientation(rotation), position(where) {}
    virtual ~GalaxyBasis() = default;

    // The basis as a 4x4 transform in the camera's frame: the orientation
    // rows, then the offset from the camera as the translation row.
    Matrix4 GetMatrixRelativeTo(const GalaxyPosition& camera) const;

    Matrix3 orientation = IdentityMatrix3();
    GalaxyPosition position;

private:
    friend ArchivedRecord<GalaxyBasis>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"Pos", position);
        fields(u"Rot", orientation);
    }
};

} // namespace Tarv
