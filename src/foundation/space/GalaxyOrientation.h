#pragma once
// An orientation that is either absolute or relative to a parent's.

#include "archive/ArchiveFields.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Vector3.h"

#include <cstdint>

namespace Tarv {

class GalaxyOrientation : public ArchivedRecord<GalaxyOrientation> {
public:
    // Space 0: relative to the parent orientation; 1: absolute. -1 when the
    // data named none.
    static constexpr int32_t kRelativeSpace = 0;
    static constexpr int32_t kAbsoluteSpace = 1;

    GalaxyOrientation() = default;
    // Looks along direction with the galaxy's up as up.
    static GalaxyOrientation ConstructFromDirection(int32_t space, const Vector3& direction);
    virtual ~GalaxyOrientation() = default;

    Matrix3 GetWorldOrientation(const Matrix3& parent) const;

    int32_t space = kAbsoluteSpace;
    Matrix3 orientation = IdentityMatrix3();

private:
    friend ArchivedRecord<GalaxyOrientation>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields.IntOrInvalid(u"space", space);
        fields(u"orientation", orientation);
    }
};
// Read and Write are made in GalaxyOrientation.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GalaxyOrientation)

} // namespace Tarv
