#pragma once
// The common base of the two file archives. It holds the opened file, the
// exact-floats choice made when the file was opened, and the running
// checksum of the values read: loaders keep that checksum after a load to
// tell one version of a data file from another. Writes never change it.
//
// The archive does not own its file; FileArchiveSystem opens and closes
// both (see FileArchiveSystem.h).

#include "archive/Archive.h"
#include "foundation/CheckSum.h"

#include <array>
#include <bit>
#include <cstdint>

namespace Tarv {

struct OpenedFile;

class FileArchive : public Archive {
public:
    FileArchive(OpenedFile* file, bool exactFloats) : file_(file), exactFloats_(exactFloats) {}
    FileArchive(const FileArchive&) = delete;
    FileArchive& operator=(const FileArchive&) = delete;

    OpenedFile* File() const { return file_; }
    // Text floats carry their bit patterns (saved games and recordings).
    bool ExactFloats() const { return exactFloats_; }
    int32_t Checksum() const { return static_cast<int32_t>(checksum_); }
    virtual bool IsBinary() const = 0;
    int64_t SourceSize() const override;
    // Whether every stored value has been read.
    virtual bool AtEnd() = 0;

protected:
    void AddToChecksum(int32_t term) { checksum_ += static_cast<uint32_t>(term); }
    void AddToChecksum(uint32_t term) { checksum_ += term; }

    // What one value read adds to the checksum.
    static int32_t ChecksumTerm(int32_t value) { return value; }
    static int32_t ChecksumTerm(bool value) { return value ? 1 : 0; }
    static int32_t ChecksumTerm(float value) { return FloatCheckSum(value); }
    static int32_t ChecksumTerm(double value) { return DoubleCheckSum(value); }

private:
    OpenedFile* file_;
    bool exactFloats_;
    uint32_t checksum_ = 0; // 32-bit wrap-around
};

// The floats of a vector, a colour or a matrix, in their stored order.
template <class T>
using FloatComponents = std::array<float, sizeof(T) / sizeof(float)>;

template <class T>
FloatComponents<T> ComponentsOf(const T& value)
{
    return std::bit_cast<FloatComponents<T>>(value);
}

} // namespace Tarv
