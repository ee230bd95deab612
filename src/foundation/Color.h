#pragma once
// The colour value of the whole system: four floats, nominally in [0, 1].
// No range is enforced on the stored values; packing clamps.

namespace Tarv {

struct Color {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;
};

} // namespace Tarv
