#pragma once
// Readable test failures for the math value types (found by gtest through
// argument-dependent lookup).

#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyPosition.h"

#include <ostream>

namespace Tarv {

inline void PrintTo(const Vector3& v, std::ostream* out)
{
    *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

inline void PrintTo(const GalaxyPosition& p, std::ostream* out)
{
    *out << "sector (" << p.sectorX << ", " << p.sectorY << ", " << p.sectorZ << ") local ";
    PrintTo(p.local, out);
}

} // namespace Tarv
