#pragma once
// An offset from a galaxy position, along the galaxy's axes or along an
// orientation the caller supplies.

#include "archive/ArchiveFields.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyPosition.h"

#include <cstdint>

namespace Tarv {

class GalaxyPositionOffset : public ArchivedRecord<GalaxyPositionOffset> {
public:
    // Space 0: along the caller's orientation; 1: along the galaxy's axes;
    // anything else (-1 when the data named none): not applied.
    static constexpr int32_t kLocalSpace = 0;
    static constexpr int32_t kGalaxySpace = 1;

    GalaxyPositionOffset() = default;
    GalaxyPositionOffset(int32_t offsetSpace, const Vector3& value) : space(offsetSpace), offset(value) {}
    virtual ~GalaxyPositionOffset() = default;

    Vector3 ToWorld(const Matrix3& orientation) const;
    Vector3 ToLocal(const Matrix3& orientation) const;
    // A copy of position moved by the offset (and normalised when moved).
    GalaxyPosition Apply(const GalaxyPosition& position, const Matrix3& orientation) const;
    // Lengthens the offset by length along its own direction.
    void Extend(float length);

    int32_t space = kGalaxySpace;
    Vector3 offset;

private:
    friend ArchivedRecord<GalaxyPositionOffset>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields.IntOrInvalid(u"Space", space);
        fields(u"Offset", offset);
    }
};
// Read and Write are made in GalaxyPositionOffset.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GalaxyPositionOffset)

} // namespace Tarv
