/*
 * Reads and writes values as a bare sequence of little-endian bytes in an opened file. No label is
 * stored, so values must be read in the order and with the types they were written. Reads take
 * bytes straight from the file's read buffer when it holds them all, and otherwise fall back to a
 * copying read that can detect a cut file. Values read add terms to a checksum, the same ones on
 * either path. Records of fixed layout move as one block whose bytes match the value-by-value
 * form, so either way can read what the other wrote.
 */
#include "archive/BinaryFileArchive.h"

#include "archive/LittleEndian.h"
#include "archive/RecordLayout.h"
#include "files/OpenedFile.h"
#include "foundation/ErrorReport.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Tarv {

// --- Reading ---------------------------------------------------------------

// Once the data are lost, reads past them add no report of their own: one
// cut file is one report.
void BinaryFileArchive::ReportShortRead(int32_t desired, int32_t actual)
{
    if (HasError())
        return;
    ReportError(u"Failed to Read File '%s'. desired read bytes = %d, actual read bytes = %d.\n", File()->path,
                desired, actual);
    NoteDamage(ReadDamage::CutShort);
    MarkError();
}

// Copies size bytes to out, or reports a short read and leaves out untouched. size must be at most
// 8, the room in the local buffer used when the read buffer does not hold all the bytes.
bool BinaryFileArchive::ReadExact(void* out, size_t size)
{
    if (const unsigned char* buffered = TakeBufferedBytes(File(), size)) {
        std::memcpy(out, buffered, size);
        return true;
    }
    unsigned char bytes[8];
    if (ReadBytes(File(), bytes, size) != size) {
        ReportShortRead(1, 0);
        return false;
    }
    std::memcpy(out, bytes, size);
    return true;
}

// On a short read value keeps what the caller put there, and the term of that old value still goes
// into the checksum. BitsOf<T> has to be as wide as T, as bit_cast demands.
template <class T>
bool BinaryFileArchive::Take(T& value)
{
    // The buffer nearly always holds the value: that way tests one pointer.
    const unsigned char* bytes = TakeBufferedBytes(File(), sizeof(T));
    if (bytes) {
        value = std::bit_cast<T>(LoadLittle<BitsOf<T>>(bytes));
        AddToChecksum(ChecksumTerm(value));
        return true;
    }
    unsigned char copy[sizeof(T)];
    const bool ok = ReadExact(copy, sizeof(T));
    if (ok)
        value = std::bit_cast<T>(LoadLittle<BitsOf<T>>(copy));
    AddToChecksum(ChecksumTerm(value));
    return ok;
}

template <class T>
bool BinaryFileArchive::TakeComponents(T& value)
{
    // One read for all the floats; when the file ends inside them, the
    // whole ones are kept and each missing one is reported, as if they had
    // been read one by one.
    FloatComponents<T> components = ComponentsOf(value);
    unsigned char bytes[sizeof(components)];
    const unsigned char* buffered = TakeBufferedBytes(File(), sizeof(bytes));
    // With four floats wanted and 10 bytes left, whole is 10 / 4 = 2: the first two are replaced,
    // the other two keep the caller's values and add the terms of those.
    const size_t whole = buffered ? components.size() : ReadBytes(File(), bytes, sizeof(bytes)) / sizeof(float);
    const unsigned char* source = buffered ? buffered : bytes;
    for (size_t i = 0; i < components.size(); ++i) {
        if (i < whole)
            components[i] = std::bit_cast<float>(LoadLittle<uint32_t>(source + 4 * i));
        else
            ReportShortRead(1, 0);
        AddToChecksum(ChecksumTerm(components[i]));
    }
    value = std::bit_cast<T>(components);
    return whole == components.size();
}

bool BinaryFileArchive::ReadInt(std::u16string_view, int32_t& value)
{
    return Take(value);
}

bool BinaryFileArchive::ReadUInt(std::u16string_view, uint32_t& value)
{
    // Read as int32_t so that the checksum term is the signed one. The conversions keep the bits:
    // 0xFFFFFFFF passes through as -1 and comes back unchanged.
    auto bits = static_cast<int32_t>(value);
    const bool ok = Take(bits);
    value = static_cast<uint32_t>(bits);
    return ok;
}

bool BinaryFileArchive::ReadBool(std::u16string_view, bool& value)
{
    unsigned char byte = 0;
    const bool ok = ReadExact(&byte, 1);
    if (ok)
        value = byte != 0; // a stored byte other than 0 or 1 is still true
    AddToChecksum(ChecksumTerm(value));
    return ok;
}

bool BinaryFileArchive::ReadFloat(std::u16string_view, float& value)
{
    return Take(value);
}

bool BinaryFileArchive::ReadDouble(std::u16string_view, double& value)
{
    return Take(value);
}

bool BinaryFileArchive::ReadColor(std::u16string_view, Color& value)
{
    return TakeComponents(value);
}

bool BinaryFileArchive::ReadVector3(std::u16string_view, Vector3& value)
{
    return TakeComponents(value);
}

bool BinaryFileArchive::ReadVector4(std::u16string_view, Vector4& value)
{
    return TakeComponents(value);
}

bool BinaryFileArchive::ReadMatrix3(std::u16string_view, Matrix3& value)
{
    return TakeComponents(value);
}

bool BinaryFileArchive::ReadMatrix4(std::u16string_view, Matrix4& value)
{
    return TakeComponents(value);
}

bool BinaryFileArchive::ReadSize(std::u16string_view, IntSize& value)
{
    const bool width = Take(value.width);
    // The second read stands left of && so that it runs even when the first failed; the other way
    // round it would be skipped, and its checksum term with it.
    return Take(value.height) && width;
}

bool BinaryFileArchive::ReadPoint(std::u16string_view, Point& value)
{
    const bool x = Take(value.x);
    return Take(value.y) && x;
}

bool BinaryFileArchive::ReadRect(std::u16string_view, IntRect& value)
{
    bool ok = Take(value.left);
    ok = Take(value.top) && ok;
    ok = Take(value.right) && ok;
    return Take(value.bottom) && ok;
}

// The stored form is a count of code units, then the units, without a terminator. True means that
// the archive is still in step, not that buffer was filled: a string too long for it is skipped
// and gives true, with the buffer untouched and nothing added to the checksum.
bool BinaryFileArchive::ReadString(std::u16string_view label, char16_t* buffer, int32_t capacity)
{
    unsigned char countBytes[4];
    if (!ReadExact(countBytes, sizeof(countBytes)))
        return false;
    const auto count = static_cast<int32_t>(LoadLittle<uint32_t>(countBytes));
    if (count < 0) {
        // Nothing tells where the string would end: the data are lost.
        ReportError(u"Binary FileArchive string count out of range.\n\nFile: %s\nLabel: %s\nCount:%d\n", File()->path,
                    label, count);
        NoteDamage(ReadDamage::UnreadableValue);
        MarkError();
        return false;
    }
    const size_t bytes = static_cast<size_t>(count) * 2;
    // The terminator needs a place too: with a capacity of 32, a count of 31 fits and 32 is
    // refused.
    if (!buffer || capacity <= 0 || count >= capacity) {
        // Skipped whole, so the values after it are read in step.
        ReportError(u"Binary FileArchive string too long for its buffer.\n\nFile: %s\nLabel: %s\nLength:%d\n"
                    u"Capacity:%d\n",
                    File()->path, label, count, capacity);
        NoteDamage(ReadDamage::UnreadableValue);
        const size_t skipped = SkipBytes(File(), bytes);
        if (skipped == bytes)
            return true;
        ReportShortRead(count, static_cast<int32_t>(skipped / 2));
        return false;
    }
    // The code units come from the read buffer when it holds them all, else
    // through a scratch copy, so a cut string leaves the caller's alone.
    const unsigned char* units = TakeBufferedBytes(File(), bytes);
    if (!units) {
        // count is below capacity here, so a damaged count cannot make this buffer larger than the
        // caller's.
        scratch_.resize(bytes);
        const size_t got = ReadBytes(File(), scratch_.data(), bytes);
        if (got < bytes) {
            ReportShortRead(count, static_cast<int32_t>(got / 2));
            return false;
        }
        units = scratch_.data();
    }
    uint32_t sum = 0;
    for (int32_t i = 0; i < count; ++i) {
        const auto unit = static_cast<char16_t>(units[2 * i] | units[2 * i + 1] << 8);
        buffer[i] = unit;
        sum += unit;
    }
    buffer[count] = 0;
    // The units count but not the length: "AB" adds 65 + 66 = 131.
    AddToChecksum(sum);
    return true;
}

bool BinaryFileArchive::ReadInline(std::u16string_view label, SingleLineArchivable& value)
{
    value.Read(label, *this);
    return !HasError();
}

bool BinaryFileArchive::ReadObject(std::u16string_view, Archivable& value)
{
    value.Read(*this);
    return !HasError();
}

namespace {

// The number of floats of the kinds made of floats.
size_t FloatCount(LayoutKind kind)
{
    return kind == LayoutKind::Float ? 1 : BinarySizeOf(kind) / 4;
}

// The checksum terms of stored floats, summed in a loop the compiler can
// run several at a time (the sum wraps, so its order does not matter).
uint32_t FloatTermsSum(const unsigned char* bytes, size_t count)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += static_cast<uint32_t>(FloatCheckSum(std::bit_cast<float>(LoadLittle<uint32_t>(bytes + 4 * i))));
    return sum;
}

} // namespace

// Fills the members straight from the read buffer, in layout order. The fallback runs the record's
// own Read, which therefore has to take the same fields in the same order. The stored form is
// packed: a Bool followed by an Int takes 5 bytes, whatever padding lies between the members.
bool BinaryFileArchive::ReadRecord(std::u16string_view label, const RecordLayout& layout, Archivable& record)
{
    const unsigned char* const bytes = TakeBufferedBytes(File(), layout.binarySize);
    if (!bytes)
        return ReadObject(label, record);
    // Each value adds its checksum term, as when it is read alone.
    auto* base = reinterpret_cast<unsigned char*>(&record);
    const unsigned char* next = bytes;
    uint32_t sum = 0;
    for (const LayoutField& field : layout) {
        // The offset counts from the Archivable part of the record, whose address base holds; this
        // matters where that part is not at the start of the derived object.
        unsigned char* member = base + field.offset;
        if (field.kind == LayoutKind::Bool) {
            const bool value = *next != 0; // a stored byte other than 0 or 1 is still true
            std::memcpy(member, &value, sizeof(value));
            sum += value ? 1 : 0;
        } else {
            // next may be unaligned after a Bool, so each word is loaded from bytes and copied to
            // the member. Stepping by four needs the size of each kind other than Bool to be a
            // multiple of four.
            for (size_t i = 0; i < BinarySizeOf(field.kind); i += 4) {
                const uint32_t word = LoadLittle<uint32_t>(next + i);
                std::memcpy(member + i, &word, sizeof(word));
            }
            // Floats are summed here only in a mixed record. With onlyFloats they are left to the
            // single sum after the loop; adding them in both places would count them twice.
            if (field.kind == LayoutKind::Int || field.kind == LayoutKind::UInt)
                sum += LoadLittle<uint32_t>(next);
            else if (!layout.onlyFloats)
                sum += FloatTermsSum(next, FloatCount(field.kind));
        }
        next += BinarySizeOf(field.kind);
    }
    if (layout.onlyFloats)
        sum += FloatTermsSum(bytes, layout.binarySize / 4);
    AddToChecksum(sum);
    // Runs once all members are set. The fallback has returned without it, so the record's Read
    // has to do any such finishing work itself.
    layout.finishRead(record);
    return !HasError();
}

bool BinaryFileArchive::AtEnd()
{
    return AtEndOfFile(File());
}

// --- Writing ---------------------------------------------------------------

void BinaryFileArchive::WriteRaw(const void* data, size_t size)
{
    // The write methods return nothing, so a failure shows as this mark, and later values are
    // still attempted after it.
    if (!WriteBytes(File(), data, size))
        MarkError();
}

// The counterpart of Take: the bits go out lowest byte first, so the int 258 becomes 02 01 00 00.
template <class T>
void BinaryFileArchive::Put(const T& value)
{
    unsigned char bytes[sizeof(T)];
    StoreLittle(bytes, std::bit_cast<BitsOf<T>>(value));
    WriteRaw(bytes, sizeof(bytes));
}

template <class T>
void BinaryFileArchive::PutComponents(const T& value)
{
    const FloatComponents<T> components = ComponentsOf(value);
    unsigned char bytes[sizeof(components)];
    for (size_t i = 0; i < components.size(); ++i)
        StoreLittle(bytes + 4 * i, std::bit_cast<uint32_t>(components[i]));
    WriteRaw(bytes, sizeof(bytes));
}

void BinaryFileArchive::WriteInt(std::u16string_view, const int32_t& value)
{
    Put(value);
}

void BinaryFileArchive::WriteUInt(std::u16string_view, const uint32_t& value)
{
    Put(value);
}

void BinaryFileArchive::WriteBool(std::u16string_view, const bool& value)
{
    // sizeof(bool) is up to the compiler, so the stored byte is made by hand; ReadBool takes
    // exactly one.
    const unsigned char byte = value ? 1 : 0;
    WriteRaw(&byte, 1);
}

void BinaryFileArchive::WriteFloat(std::u16string_view, const float& value)
{
    Put(value);
}

void BinaryFileArchive::WriteDouble(std::u16string_view, const double& value)
{
    Put(value);
}

void BinaryFileArchive::WriteColor(std::u16string_view, const Color& value)
{
    PutComponents(value);
}

void BinaryFileArchive::WriteVector3(std::u16string_view, const Vector3& value)
{
    PutComponents(value);
}

void BinaryFileArchive::WriteVector4(std::u16string_view, const Vector4& value)
{
    PutComponents(value);
}

void BinaryFileArchive::WriteMatrix3(std::u16string_view, const Matrix3& value)
{
    PutComponents(value);
}

void BinaryFileArchive::WriteMatrix4(std::u16string_view, const Matrix4& value)
{
    PutComponents(value);
}

void BinaryFileArchive::WriteSize(std::u16string_view, const IntSize& value)
{
    Put(value.width);
    Put(value.height);
}

void BinaryFileArchive::WritePoint(std::u16string_view, const Point& value)
{
    Put(value.x);
    Put(value.y);
}

void BinaryFileArchive::WriteRect(std::u16string_view, const IntRect& value)
{
    Put(value.left);
    Put(value.top);
    Put(value.right);
    Put(value.bottom);
}

// The capacity goes unused; the length comes from the text itself, terminator excluded. "AB" is
// stored as 02 00 00 00 41 00 42 00.
void BinaryFileArchive::WriteString(std::u16string_view, const char16_t* text, int32_t)
{
    const std::u16string_view value = View(text);
    Put(static_cast<int32_t>(value.size()));
    if (value.empty())
        return;
    // On a little-endian machine the code units are their own bytes.
    if constexpr (std::endian::native == std::endian::little) {
        WriteRaw(value.data(), value.size() * sizeof(char16_t));
        return;
    }
    // Else in pieces through a small little-endian buffer, each piece filled
    // without a test of room per unit.
    unsigned char bytes[512];
    constexpr size_t kUnitsAPiece = sizeof(bytes) / 2;
    for (size_t done = 0; done < value.size(); done += kUnitsAPiece) {
        // A text of 600 units goes out in pieces of 256, 256 and 88.
        const size_t units = std::min(value.size() - done, kUnitsAPiece);
        for (size_t i = 0; i < units; ++i)
            StoreLittle(bytes + 2 * i, static_cast<uint16_t>(value[done + i]));
        WriteRaw(bytes, 2 * units);
    }
}

void BinaryFileArchive::WriteInline(std::u16string_view label, SingleLineArchivable& value)
{
    value.Write(label, *this);
}

void BinaryFileArchive::WriteObject(std::u16string_view, Archivable& value)
{
    value.Write(*this);
}

// Builds the packed form that ReadRecord takes, directly in reserved file space. It matches what
// WriteObject gives only as long as the record's Write follows the layout's fields and order.
void BinaryFileArchive::WriteRecord(std::u16string_view label, const RecordLayout& layout, Archivable& record)
{
    unsigned char* out = ReserveBytes(File(), layout.binarySize);
    if (!out) { // the writes fail one by one, as always
        WriteObject(label, record);
        return;
    }
    const auto* base = reinterpret_cast<const unsigned char*>(&record);
    unsigned char* next = out;
    for (const LayoutField& field : layout) {
        const unsigned char* member = base + field.offset;
        if (field.kind == LayoutKind::Bool) {
            bool value = false;
            std::memcpy(&value, member, sizeof(value));
            *next = value ? 1 : 0;
        } else {
            for (size_t i = 0; i < BinarySizeOf(field.kind); i += 4) {
                uint32_t bits = 0;
                std::memcpy(&bits, member + i, sizeof(bits));
                StoreLittle(next + i, bits);
            }
        }
        next += BinarySizeOf(field.kind);
    }
    // The same size as was reserved, so the field sizes have to add up to binarySize: a smaller
    // sum would commit bytes never filled in, a larger one would run past the reserved space.
    CommitBytes(File(), layout.binarySize);
}

} // namespace Tarv
