#pragma once

namespace Tarv {

// Four floats archived together (a plane, a quaternion's storage, ...).
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

} // namespace Tarv
