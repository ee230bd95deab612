#pragma once
// The compact encoding: after the header "BIN\n", values one after another
// in fixed widths, little-endian, without labels, in exactly the order in
// which an object's Read and Write name them. Strings are a 32-bit count of
// UTF-16 code units and the code units; rectangles are left, top, right and
// bottom. Floats are always stored exactly.
//
// A read that finds the file ended is reported (once), keeps its value and
// marks the archive failed; a stored string that does not fit the caller's
// buffer is reported and skipped whole, so reading stays in step with the
// data.

#include "archive/FileArchive.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Tarv {

class BinaryFileArchive final : public FileArchive {
public:
    static constexpr unsigned char kHeader[4] = {'B', 'I', 'N', '\n'};

    BinaryFileArchive(OpenedFile* file, bool exactFloats) : FileArchive(file, exactFloats) {}

    bool ReadColor(std::u16string_view label, Color& value) override;
    bool ReadRect(std::u16string_view label, IntRect& value) override;
    bool ReadSize(std::u16string_view label, IntSize& value) override;
    bool ReadPoint(std::u16string_view label, Point& value) override;
    bool ReadVector4(std::u16string_view label, Vector4& value) override;
    bool ReadMatrix4(std::u16string_view label, Matrix4& value) override;
    bool ReadMatrix3(std::u16string_view label, Matrix3& value) override;
    bool ReadVector3(std::u16string_view label, Vector3& value) override;
    bool ReadString(std::u16string_view label, char16_t* buffer, int32_t capacity) override;
    bool ReadBool(std::u16string_view label, bool& value) override;
    bool ReadDouble(std::u16string_view label, double& value) override;
    bool ReadFloat(std::u16string_view label, float& value) override;
    bool ReadUInt(std::u16string_view label, uint32_t& value) override;
    bool ReadInt(std::u16string_view label, int32_t& value) override;
    bool ReadInline(std::u16string_view label, SingleLineArchivable& value) override;
    bool ReadObject(std::u16string_view label, Archivable& value) override;
    // The record's bytes in one piece when the read buffer holds them all;
    // else field by field, as near the end of the buffer or of the file.
    bool ReadRecord(std::u16string_view label, const RecordLayout& layout, Archivable& record) override;

    void WriteColor(std::u16string_view label, const Color& value) override;
    void WriteRect(std::u16string_view label, const IntRect& value) override;
    void WriteSize(std::u16string_view label, const IntSize& value) override;
    void WritePoint(std::u16string_view label, const Point& value) override;
    void WriteVector4(std::u16string_view label, const Vector4& value) override;
    void WriteMatrix4(std::u16string_view label, const Matrix4& value) override;
    void WriteMatrix3(std::u16string_view label, const Matrix3& value) override;
    void WriteVector3(std::u16string_view label, const Vector3& value) override;
    void WriteString(std::u16string_view label, const char16_t* text, int32_t capacity) override;
    void WriteBool(std::u16string_view label, const bool& value) override;
    void WriteDouble(std::u16string_view label, const double& value) override;
    void WriteFloat(std::u16string_view label, const float& value) override;
    void WriteUInt(std::u16string_view label, const uint32_t& value) override;
    void WriteInt(std::u16string_view label, const int32_t& value) override;
    void WriteInline(std::u16string_view label, SingleLineArchivable& value) override;
    void WriteObject(std::u16string_view label, Archivable& value) override;
    void WriteRecord(std::u16string_view label, const RecordLayout& layout, Archivable& record) override;

    bool IsBinary() const override { return true; }
    bool AtEnd() override;

private:
    // Reads `size` bytes (at most 8) whole, or reports the short read and
    // leaves `out` as it was.
    bool ReadExact(void* out, size_t size);
    // One int, float or double, adding its checksum term whether or not it
    // could be read.
    template <class T>
    bool Take(T& value);
    // The floats of a vector, colour or matrix, each adding its own term.
    template <class T>
    bool TakeComponents(T& value);

    void WriteRaw(const void* data, size_t size);
    template <class T>
    void Put(const T& value);
    template <class T>
    void PutComponents(const T& value);

    void ReportShortRead(int32_t desired, int32_t actual);

    std::vector<unsigned char> scratch_; // a string's bytes until all have arrived
};

} // namespace Tarv
