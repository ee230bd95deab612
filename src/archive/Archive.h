#pragma once
// The one archive interface. Every persistent object is read and written
// through it; the text and binary file encodings, the bit stream of network
// messages and the cache stream implement it. Labels name the fields;
// encodings that store no labels rely on the order alone, so an object's
// Read and Write name the same labels in the same order.
//
// Every read leaves the value unchanged when the encoding cannot supply it
// (missing label, short file, unparsable text) and answers false, so callers
// set defaults before reading. HasError() tells whether the data could not
// be read or written as asked (a file cut short, a failed write, a value
// the encoding cannot carry); a missing optional label is not an error.
// The archive also counts the fields a read missed (labels looked for and
// not found, values refused), so that ReadInFull answers, in one place for
// every loader, whether the whole of what was asked was there.

#include "archive/Archivable.h"
#include "foundation/Color.h"
#include "foundation/IntRect.h"
#include "foundation/Matrix3.h"
#include "foundation/Matrix4.h"
#include "foundation/Vector3.h"
#include "foundation/Vector4.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Archive {
public:
    virtual ~Archive() = default;

    // Only the bit stream honours the bit count; files store a full int.
    virtual bool ReadBits(std::u16string_view label, int32_t& value, int32_t bitCount);
    virtual bool ReadColor(std::u16string_view label, Color& value) = 0;
    virtual bool ReadRect(std::u16string_view label, IntRect& value) = 0;
    virtual bool ReadSize(std::u16string_view label, IntSize& value) = 0;
    virtual bool ReadPoint(std::u16string_view label, Point& value) = 0;
    virtual bool ReadVector4(std::u16string_view label, Vector4& value) = 0;
    virtual bool ReadMatrix4(std::u16string_view label, Matrix4& value) = 0;
    virtual bool ReadMatrix3(std::u16string_view label, Matrix3& value) = 0;
    virtual bool ReadVector3(std::u16string_view label, Vector3& value) = 0;
    // Stores at most capacity characters, the terminator included.
    virtual bool ReadString(std::u16string_view label, char16_t* buffer, int32_t capacity) = 0;
    virtual bool ReadBool(std::u16string_view label, bool& value) = 0;
    virtual bool ReadDouble(std::u16string_view label, double& value) = 0;
    virtual bool ReadFloat(std::u16string_view label, float& value) = 0;
    virtual bool ReadUInt(std::u16string_view label, uint32_t& value) = 0;
    virtual bool ReadInt(std::u16string_view label, int32_t& value) = 0;
    virtual bool ReadInline(std::u16string_view label, SingleLineArchivable& value) = 0;
    virtual bool ReadObject(std::u16string_view label, Archivable& value) = 0;
    // Passes over the nested block under label without reading it, for a
    // block whose reader is unknown. False when the encoding cannot tell
    // where a block ends (it stores no extents): the archive is then marked
    // failed, since nothing after the block can be read in step.
    virtual bool SkipObject(std::u16string_view label);

    virtual void WriteBits(std::u16string_view label, const int32_t& value, int32_t bitCount);
    virtual void WriteColor(std::u16string_view label, const Color& value) = 0;
    virtual void WriteRect(std::u16string_view label, const IntRect& value) = 0;
    virtual void WriteSize(std::u16string_view label, const IntSize& value) = 0;
    virtual void WritePoint(std::u16string_view label, const Point& value) = 0;
    virtual void WriteVector4(std::u16string_view label, const Vector4& value) = 0;
    virtual void WriteMatrix4(std::u16string_view label, const Matrix4& value) = 0;
    virtual void WriteMatrix3(std::u16string_view label, const Matrix3& value) = 0;
    virtual void WriteVector3(std::u16string_view label, const Vector3& value) = 0;
    // The capacity is the caller's field size; writers ignore it.
    virtual void WriteString(std::u16string_view label, const char16_t* text, int32_t capacity) = 0;
    virtual void WriteBool(std::u16string_view label, const bool& value) = 0;
    virtual void WriteDouble(std::u16string_view label, const double& value) = 0;
    virtual void WriteFloat(std::u16string_view label, const float& value) = 0;
    virtual void WriteUInt(std::u16string_view label, const uint32_t& value) = 0;
    virtual void WriteInt(std::u16string_view label, const int32_t& value) = 0;
    virtual void WriteInline(std::u16string_view label, SingleLineArchivable& value) = 0;
    virtual void WriteObject(std::u16string_view label, Archivable& value) = 0;

    bool HasError() const { return error_; }
    // Fields looked for and not found, or found and refused by their reader
    // (a negative count).
    int32_t MissedFieldCount() const { return missedFields_; }
    void NoteMissedField() { ++missedFields_; }
    // No error, and every field asked for so far was there.
    bool ReadInFull() const { return !error_ && missedFields_ == 0; }

protected:
    void MarkError() { error_ = true; }
    // For archives reused from one message to the next: the error and the
    // missed fields start afresh.
    void ClearError()
    {
        error_ = false;
        missedFields_ = 0;
    }

private:
    bool error_ = false;
    int32_t missedFields_ = 0;
};

} // namespace Tarv
