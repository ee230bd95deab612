/*
 * A sample lists its fields twice, in Read and in Write, under the same labels and in the same
 * order, and the archive passed in does the encoding. Filled makes a sample whose values expose
 * lossy or mixed-up encodings, and operator== tells whether a copy read back into a default sample
 * matches it to the bit. The largest sample also nests the two small ones, which takes an archive
 * through its inline and its object path.
 */
#pragma once
// Sample persistent objects for the archive tests, the fuzzers and the
// benchmark: one that holds every value type the archives carry.

#include "archive/Archive.h"
#include "foundation/text/FixedString.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Tarv::TestKit {

struct SampleChild final : Archivable {
    int32_t value = 0;
    float weight = 0.0f;

    void Read(Archive& archive) override
    {
        archive.ReadInt(u"value", value);
        archive.ReadFloat(u"weight", weight);
    }
    void Write(Archive& archive) override
    {
        archive.WriteInt(u"value", value);
        archive.WriteFloat(u"weight", weight);
    }
};

// A reference by name: one string under the label its owner gives.
struct SampleName final : SingleLineArchivable {
    FixedString<32> name;

    void Read(std::u16string_view label, Archive& archive) override
    {
        archive.ReadString(label, name.text, FixedString<32>::kCapacity);
    }
    void Write(std::u16string_view label, Archive& archive) override
    {
        archive.WriteString(label, name.c_str(), FixedString<32>::kCapacity);
    }
};

// A new field has to go into Read, Write, Filled and operator==; left out of the comparison, its
// loss in a round trip would go unnoticed.
struct EveryValueSample final : Archivable {
    int32_t bits = 0;
    int32_t integer = 0;
    uint32_t unsignedInteger = 0;
    bool flag = false;
    float single = 0.0f;
    double wide = 0.0;
    Vector3 vector3;
    Vector4 vector4;
    Matrix3 matrix3;
    Matrix4 matrix4;
    Color color;
    IntRect rect;
    IntSize size;
    Point point;
    FixedString<64> text;
    SampleName reference;
    SampleChild child;

    void Read(Archive& archive) override
    {
        // The 4 here and in Write must stay the same, and the value in Filled must suit it.
        archive.ReadBits(u"bits", bits, 4);
        archive.ReadInt(u"integer", integer);
        archive.ReadUInt(u"unsignedInteger", unsignedInteger);
        archive.ReadBool(u"flag", flag);
        archive.ReadFloat(u"single", single);
        archive.ReadDouble(u"wide", wide);
        archive.ReadVector3(u"vector3", vector3);
        archive.ReadVector4(u"vector4", vector4);
        archive.ReadMatrix3(u"matrix3", matrix3);
        archive.ReadMatrix4(u"matrix4", matrix4);
        archive.ReadColor(u"color", color);
        archive.ReadRect(u"rect", rect);
        archive.ReadSize(u"size", size);
        archive.ReadPoint(u"point", point);
        archive.ReadString(u"text", text.text, FixedString<64>::kCapacity);
        archive.ReadInline(u"reference", reference);
        archive.ReadObject(u"child", child);
    }
    void Write(Archive& archive) override
    {
        archive.WriteBits(u"bits", bits, 4);
        archive.WriteInt(u"integer", integer);
        archive.WriteUInt(u"unsignedInteger", unsignedInteger);
        archive.WriteBool(u"flag", flag);
        archive.WriteFloat(u"single", single);
        archive.WriteDouble(u"wide", wide);
        archive.WriteVector3(u"vector3", vector3);
        archive.WriteVector4(u"vector4", vector4);
        archive.WriteMatrix3(u"matrix3", matrix3);
        archive.WriteMatrix4(u"matrix4", matrix4);
        archive.WriteColor(u"color", color);
        archive.WriteRect(u"rect", rect);
        archive.WriteSize(u"size", size);
        archive.WritePoint(u"point", point);
        archive.WriteString(u"text", text.c_str(), FixedString<64>::kCapacity);
        archive.WriteInline(u"reference", reference);
        archive.WriteObject(u"child", child);
    }

    // Values that survive six decimals, or, with `exactOnly`, values that
    // only an exact encoding keeps (NaN, -0, denormals, the extremes).
    static EveryValueSample Filled(bool exactOnly)
    {
        EveryValueSample s;
        // Binary 1001: it fits in four bits and sets both the lowest and the highest of them.
        s.bits = 9;
        // The one int32_t whose magnitude has no positive int32_t, so parsing the digits first and
        // negating afterwards would overflow.
        s.integer = std::numeric_limits<int32_t>::min();
        // Above the largest int32_t: 4294967280, which would come back as -16 if it were carried
        // as signed.
        s.unsignedInteger = 0xFFFFFFF0u;
        s.flag = true;
        // Mixes a letter beyond ASCII, a character that takes two UTF-16 units, and a tab, which a
        // text encoding must not confuse with its own white space.
        s.text = u"caf\u00e9 \U0001F680 tab\tend";
        s.reference.name = u"Frigate";
        // The edges must travel as they are: right minus left overflows int32_t, and bottom is
        // less than top.
        s.rect = IntRect{-10, 20, 2147483647, -70};
        s.size = IntSize{640, 480};
        s.point = Point{-3, 7};
        s.child.value = 42;
        s.color = Color::FromARGB(0x80ff4000u);
        if (exactOnly) {
            s.single = std::numeric_limits<float>::quiet_NaN();
            s.wide = 0.1;
            // Negative zero differs from zero in its sign bit alone; FLT_MIN / 4 is a denormal
            // that six decimals would turn into 0.000000.
            s.vector3 = Vector3{-0.0f, FLT_MIN / 4, FLT_MAX};
            s.vector4 = Vector4{0.1f, 1e-30f, -std::numeric_limits<float>::infinity(), 3.14159265f};
            s.child.weight = 1.0f / 3.0f;
        } else {
            s.single = 100.0f;
            s.wide = -2.25;
            // Sums of powers of two, so six decimals give back the same bits: 1024.125 is written
            // as 1024.125000.
            s.vector3 = Vector3{1.5f, -2.0f, 1024.125f};
            s.vector4 = Vector4{0.5f, 0.25f, -0.75f, 1.0f};
            s.child.weight = 0.125f;
        }
        // The exact values run from 1/1 to 1/9, the + 1 keeping the first from dividing by zero.
        // The plain ones are antisymmetric, so swapped rows and columns show: [0][1] is -1 and
        // [1][0] is 1.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                s.matrix3.m[r][c] = exactOnly ? 1.0f / static_cast<float>(r * 3 + c + 1) : static_cast<float>(r - c);
        // All sixteen cells differ in either mode, so a misplaced one shows. The plain values go
        // up in steps of 0.125, from 0 to 1.875: [2][3] holds 11 / 8 = 1.375.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                s.matrix4.m[r][c] = exactOnly ? std::sqrt(static_cast<float>(r * 4 + c)) : static_cast<float>(r * 4 + c) / 8;
        return s;
    }

    // Field by field, floats by their bits.
    friend bool operator==(const EveryValueSample& a, const EveryValueSample& b)
    {
        return a.bits == b.bits && a.integer == b.integer && a.unsignedInteger == b.unsignedInteger &&
               a.flag == b.flag && Same(a.single, b.single) && std::bit_cast<uint64_t>(a.wide) == std::bit_cast<uint64_t>(b.wide) &&
               SameFloats(a.vector3, b.vector3) && SameFloats(a.vector4, b.vector4) && SameFloats(a.matrix3, b.matrix3) &&
               SameFloats(a.matrix4, b.matrix4) && SameFloats(a.color, b.color) && a.rect.left == b.rect.left &&
               a.rect.top == b.rect.top && a.rect.right == b.rect.right && a.rect.bottom == b.rect.bottom &&
               a.size.width == b.size.width && a.size.height == b.size.height && a.point.x == b.point.x &&
               a.point.y == b.point.y && a.text == b.text && a.reference.name == b.reference.name &&
               a.child.value == b.child.value && Same(a.child.weight, b.child.weight);
    }

private:
    // With a plain == a NaN would differ from itself, failing a faithful copy, and -0 would equal
    // 0, hiding a lost sign.
    static bool Same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
    template <class T>
    static bool SameFloats(const T& a, const T& b)
    {
        // The cast needs both sides to be equally large, so T must be a whole number of floats:
        // one of 12 bytes is compared as three words.
        static_assert(sizeof(T) % sizeof(float) == 0);
        return std::bit_cast<std::array<uint32_t, sizeof(T) / 4>>(a) == std::bit_cast<std::array<uint32_t, sizeof(T) / 4>>(b);
    }
};

} // namespace Tarv::TestKit
