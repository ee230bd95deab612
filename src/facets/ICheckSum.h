#pragma once
// The facet through which an entity adds its state to the game's sync
// checksum. Its terms follow the order of the entity's saved state; the
// sync logs print them.

#include <cstdint>

namespace Tarv {

struct OpenedFile;

class ICheckSum {
public:
    virtual ~ICheckSum() = 0;
    virtual int32_t ComputeSum() = 0;
    // Writes the entity's sums to an open file as text lines.
    virtual void PrintSums(OpenedFile* file) = 0;
};

inline ICheckSum::~ICheckSum() = default;

} // namespace Tarv
