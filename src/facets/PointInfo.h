#pragma once
// A fixed point on a mesh as weapon and effect data store it: the point's
// rotation and its position.

#include "archive/ArchiveFields.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Vector3.h"
#include "media/mesh/Mesh.h"

namespace Tarv {

class PointInfo final : public ArchivedRecord<PointInfo> {
public:
    PointInfo() = default;
    explicit PointInfo(const Mesh::Point& point) : rot(point.orientation), pos(point.position) {}

    Matrix3 rot;
    Vector3 pos;

private:
    friend ArchivedRecord<PointInfo>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"rot", rot);
        fields(u"pos", pos);
    }
};

} // namespace Tarv
