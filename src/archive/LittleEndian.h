#pragma once
// Values stored little-endian whatever the machine's order, byte by byte,
// for the encodings that hold raw numbers (binary files, the cache stream).

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Tarv {

// The unsigned integer of a value's width, through which it is stored.
template <class T>
using BitsOf = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;

// On a little-endian machine one move of the whole value, which the
// compilers do not always make of the byte loop.
template <class Bits>
Bits LoadLittle(const unsigned char* bytes)
{
    Bits bits = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&bits, bytes, sizeof(Bits));
    } else {
        for (size_t i = 0; i < sizeof(Bits); ++i)
            bits |= static_cast<Bits>(bytes[i]) << (8 * i);
    }
    return bits;
}

template <class Bits>
void StoreLittle(unsigned char* bytes, Bits bits)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, &bits, sizeof(Bits));
    } else {
        for (size_t i = 0; i < sizeof(Bits); ++i)
            bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
}

// The 32-bit words of a value made of ints or floats, in member order.
template <class T>
using WordsOf = std::array<uint32_t, sizeof(T) / sizeof(uint32_t)>;

// A double, or a value made of 32-bit ints and floats, as its bytes: a
// double as one 64-bit number, anything else word by word.
template <class T>
void StoreValue(unsigned char* bytes, const T& value)
{
    if constexpr (std::is_same_v<T, double>) {
        StoreLittle(bytes, std::bit_cast<uint64_t>(value));
    } else {
        const WordsOf<T> words = std::bit_cast<WordsOf<T>>(value);
        for (size_t i = 0; i < words.size(); ++i)
            StoreLittle(bytes + 4 * i, words[i]);
    }
}

template <class T>
T LoadValue(const unsigned char* bytes)
{
    if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<double>(LoadLittle<uint64_t>(bytes));
    } else {
        WordsOf<T> words{};
        for (size_t i = 0; i < words.size(); ++i)
            words[i] = LoadLittle<uint32_t>(bytes + 4 * i);
        return std::bit_cast<T>(words);
    }
}

} // namespace Tarv
