#pragma once

#include <cstdint>

namespace Tarv {

struct IntRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct IntSize {
    int32_t width = 0;
    int32_t height = 0;
};

// A screen point of the interface.
struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

} // namespace Tarv
