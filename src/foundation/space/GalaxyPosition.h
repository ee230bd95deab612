#pragma once
// A position in the galaxy: a cube-shaped sector on an integer grid plus a
// float position inside it. Sectors are 100000 units wide, so float
// precision stays fine everywhere; offsets between positions take the
// integer sector difference first and only then combine the float parts.

#include "archive/ArchiveFields.h"
#include "foundation/SumEachFloat.h"
#include "foundation/math/Vector3.h"

#include <cstdint>

namespace Tarv {

inline constexpr float kSectorSize = 100000.0f;

class GalaxyPosition : public ArchivedRecord<GalaxyPosition> {
public:
    GalaxyPosition() = default;
    GalaxyPosition(int32_t x, int32_t y, int32_t z, const Vector3& localPosition)
        : sectorX(x), sectorY(y), sectorZ(z), local(localPosition)
    {
    }
    GalaxyPosition(const GalaxyPosition&) = default;
    GalaxyPosition& operator=(const GalaxyPosition&) = default;
    virtual ~GalaxyPosition() = default;

    // Moves whole sectors between the local part and the sector indices so
    // that each local component lies in 0 .. 100000.
    void Normalize();
    void Add(const Vector3& v);
    GalaxyPosition Offset(const Vector3& v) const;
    // this - other. Within one sector, as most are, the float parts alone.
    Vector3 GetOffsetTo(const GalaxyPosition& other) const
    {
        return SameSector(other) ? local - other.local : GetOffsetAcrossSectors(other);
    }
    // this - other from absolute coordinates: coarse far from the origin,
    // good enough for range tests.
    Vector3 GetOffsetToByAbsolute(const GalaxyPosition& other) const;
    // The point at t on the line through p0 (at t0) and p1 (at t1).
    static GalaxyPosition Interpolate(const GalaxyPosition& p0, float t0, const GalaxyPosition& p1, float t1, float t);

    bool SameSector(const GalaxyPosition& other) const
    {
        return sectorX == other.sectorX && sectorY == other.sectorY && sectorZ == other.sectorZ;
    }
    bool operator==(const GalaxyPosition& other) const;

    int32_t sectorX = 0;
    int32_t sectorY = 0;
    int32_t sectorZ = 0;
    Vector3 local;

private:
    Vector3 GetOffsetAcrossSectors(const GalaxyPosition& other) const;

    friend ArchivedRecord<GalaxyPosition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"SectorIndexX", sectorX);
        fields(u"SectorIndexY", sectorY);
        fields(u"SectorIndexZ", sectorZ);
        fields.SummedAs(u"SectorPosition", local, SumEachFloat{});
    }
};
// Read and Write are made in GalaxyPosition.cpp, not in every source that
// includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GalaxyPosition)

// A galaxy position with a radius.
struct GalaxySphere {
    GalaxyPosition position;
    float radius = 0.0f;
};

// offset = a - b by absolute coordinates; distanceSquared its squared length.
bool GalaxySpheresIntersect(const GalaxySphere& a, const GalaxySphere& b, Vector3& offset, float& distanceSquared);
bool GalaxySphereContains(const GalaxySphere& sphere, const GalaxyPosition& position);

} // namespace Tarv
