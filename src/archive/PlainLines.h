#pragma once
// The text archive's fast path: a plain line taken in place in an opened
// file's read buffer. Kept out of OpenedFile.h, which some four hundred
// sources and headers include, so that only the reader that takes lines
// so parses it and the SSE2 intrinsics it uses.

#include "files/OpenedFile.h"
#include "platform/PlatformFile.h"

#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace Tarv {

// The length of the run of plain bytes at the start, at most `size`. The
// bytes are tested sixteen at a time with SSE2 (every x86-64 processor has
// it), else eight at a time, each exactly; either may read up to fifteen
// bytes past `size`, which the caller's buffer must allow (see
// PlatformFile::kReadPast).
inline size_t PlainRunLength(const unsigned char* bytes, size_t size)
{
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(0x20);
    const __m128i tab = _mm_set1_epi8('\t');
    for (size_t i = 0; i < size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        // Below 0x20 as signed bytes: control characters and every byte from 0x80 up.
        const auto odd = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(block, space)) &
                                               ~_mm_movemask_epi8(_mm_cmpeq_epi8(block, tab)));
        if (odd != 0)
            return std::min(size, i + static_cast<size_t>(std::countr_zero(odd)));
    }
    return size;
#else
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHigh = kOnes * 0x80;
    constexpr uint64_t kLow = kOnes * 0x7f;
    for (size_t i = 0; i < size; i += 8) {
        uint64_t block;
        std::memcpy(&block, bytes + i, sizeof(block));
        // Below 0x20: adding 0x60 to the low seven bits leaves the high bit clear.
        const uint64_t control = ~((block & kLow) + kOnes * 0x60) & ~block & kHigh;
        const uint64_t notTab = block ^ (kOnes * '\t');
        const uint64_t isTab = ~(((notTab & kLow) + kLow) | notTab) & kHigh;
        const uint64_t odd = (control & ~isTab) | (block & kHigh);
        if (odd != 0) {
            const int bit = std::endian::native == std::endian::little ? std::countr_zero(odd) : std::countl_zero(odd);
            return std::min(size, i + static_cast<size_t>(bit / 8));
        }
    }
    return size;
#endif
}

// The common line of a text archive, taken in place without decoding:
// printable ASCII and tabs ended by a line feed (or CR LF), which the read
// buffer already holds whole, of at most `longest` characters. Points
// `line` at it in the read buffer and returns its length, without the line
// end. The bytes stay there until the file is next read, and the line end
// and PlatformFile::kReadPast bytes after it are readable. Anything else
// (another byte, a longer line, a line the buffer does not hold to its
// end, the end of the file) gives -1 with nothing consumed: ReadTextLine
// then reads it. Inline: a text archive takes most of its lines so.
inline int32_t TakePlainLine(OpenedFile* file, const char*& line, int32_t longest)
{
    if (!file || !file->startChecked || longest < 0)
        return -1;
    Platform::PlatformFile& stream = *file->file;
    const std::span<const unsigned char> ahead = stream.Buffered();
    const size_t room = std::min(ahead.size(), static_cast<size_t>(longest) + 2);
    const size_t length = PlainRunLength(ahead.data(), room);
    if (length == room || length > static_cast<size_t>(longest))
        return -1;
    size_t end = 0;
    if (ahead[length] == '\n')
        end = 1;
    else if (ahead[length] == '\r' && length + 1 < ahead.size() && ahead[length + 1] == '\n')
        end = 2;
    else
        return -1;
    line = reinterpret_cast<const char*>(ahead.data());
    stream.Consume(length + end);
    return static_cast<int32_t>(length);
}

} // namespace Tarv
