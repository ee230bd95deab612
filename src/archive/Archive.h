#pragma once
// The one archive interface. Every persistent object is read and written
// through it; the text and binary file encodings, the bit stream of network
// messages and the cache stream implement it. Labels name the fields;
// encodings that store no labels rely on the order alone, so an object's
// Read and Write name the same labels in the same order.
//
// Reading goes on past damage: a read answers whether the archive held the
// value (false for a missing label or a file that has ended, the value then
// unchanged), so callers set defaults before reading. A value that is there
// but cannot be read whole (unparsable text, a string longer than its field,
// text kept with a loss) is reported and answers true with what the
// encoding gives, usually the old value. Each such thing is counted in the
// archive's damage record (ReadDamage.h), so that one place tells a clean
// read from a damaged one.
//
// HasError() is narrower: the data after this point cannot be read in step
// (a file cut short, a block the encoding cannot skip) or a write failed.
// Readers of several values stop asking once it is set.

#include "archive/Archivable.h"
#include "archive/ReadDamage.h"
#include "foundation/math/Color.h"
#include "foundation/math/IntRect.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Matrix4.h"
#include "foundation/math/Vector3.h"
#include "foundation/math/Vector4.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace Tarv {

struct RecordLayout;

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
    // block whose reader is unknown; the block counts as damage, as its
    // values are lost. False when the encoding cannot tell
    // where a block ends (it stores no extents): the archive is then marked
    // failed, since nothing after the block can be read in step.
    virtual bool SkipObject(std::u16string_view label);
    // Passes over the values ahead, whose reader is unknown, until one stored
    // under one of the labels, which the next read then finds; the values
    // passed count as damage. False when none follows, or when the encoding
    // cannot tell where a value ends (it stores no labels): the archive is
    // then marked failed, since nothing after them can be read in step.
    virtual bool SkipToLabel(std::initializer_list<std::u16string_view> labels);
    // A record of fixed layout (RecordLayout.h) in one call: the same as
    // ReadObject of it, which is what it does unless the encoding has a
    // faster way.
    virtual bool ReadRecord(std::u16string_view label, const RecordLayout& layout, Archivable& record);
    // The size in bytes of what is read, when known.
    virtual int64_t SourceSize() const { return INT64_MAX; }
    // How many items of `itemSize` bytes a stored count may take room for
    // before they arrive: what the source could fill, at sixteen bytes of
    // memory for each byte stored. A damaged count in a small file then
    // costs little; room beyond this grows as items really arrive.
    int64_t FillableItems(size_t itemSize) const
    {
        return SourceSize() / std::max<int64_t>(1, static_cast<int64_t>(itemSize / 16));
    }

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
    // The same as WriteObject of the record, as ReadRecord.
    virtual void WriteRecord(std::u16string_view label, const RecordLayout& layout, Archivable& record);

    bool HasError() const { return error_; }
    // The flag HasError answers, for a reader that asks before and after
    // every value: each call through the archive checks its dynamic type
    // under the sanitizers.
    const bool& ErrorFlag() const { return error_; }
    const ReadDamage& Damage() const { return damage_; }
    // For readers above the archive that refuse what they were given (a
    // negative count, say).
    void NoteDamage(ReadDamage::Kind kind) { damage_.Note(kind); }
    // No error, and nothing went wrong in any read so far.
    bool ReadCleanly() const { return !error_ && damage_.None(); }

protected:
    void MarkError() { error_ = true; }
    // For archives reused from one message to the next: the error and the
    // damage start afresh.
    void ClearError()
    {
        error_ = false;
        damage_ = ReadDamage{};
    }

private:
    bool error_ = false;
    ReadDamage damage_;
};

} // namespace Tarv
