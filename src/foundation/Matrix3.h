#pragma once

namespace Tarv {

// Nine floats, row by row. Vectors are rows multiplied on the left
// (v' = v x M); an orientation's rows are its axes: right, up, forward.
struct Matrix3 {
    float m[3][3] = {};
};

} // namespace Tarv
