/*
 * Three plain floats that start at zero, without operations.
 */
#pragma once

namespace Tarv {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

} // namespace Tarv
