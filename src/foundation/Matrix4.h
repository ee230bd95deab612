#pragma once

namespace Tarv {

// Sixteen floats, row by row; the fourth row holds the translation.
struct Matrix4 {
    float m[4][4] = {};
};

} // namespace Tarv
