#pragma once
// The mesh points on which buff effects attach, found once per definition
// mesh and shared by every entity of the definition that shows it: one
// list per attach kind (Above, Aura, Center, then one per ability slot),
// each of at most kMaxPointsPerKind indices into the mesh's points.

#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"

#include <cstdint>

namespace Tarv {

class IBuffContainerDef {
public:
    static constexpr int32_t kKindCount = 8;
    static constexpr int32_t kMaxPointsPerKind = 25;

    using MeshPointsVector = FixedVector<int32_t, kMaxPointsPerKind>;

    FixedArray<MeshPointsVector, kKindCount> pointsByKind;
    // The entities that hold the table now; 0: none, and the table is empty.
    int32_t userCount = 0;
};

} // namespace Tarv
