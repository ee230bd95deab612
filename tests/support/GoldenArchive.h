#pragma once
// Golden-file checks over the real file archives: an object written as one
// block must give exactly the expected bytes, and reading the file back must
// find the block and end at the end of the data.

#include "archive/ArchiveTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace Tarv::TestKit {

constexpr char kGoldenFile[] = "golden";

// The expected bytes of one object in one encoding.
struct GoldenCase {
    Encoding encoding;
    std::string bytes;
};

// A whole text archive file: byte-order mark, header line, then the lines.
inline std::string TextArchiveBytes(std::string_view lines)
{
    return "\xEF\xBB\xBF"
           "TXT\r\n" +
           std::string(lines);
}

// A whole binary archive file: header, then the values.
inline std::string BinaryArchiveBytes(std::string_view values)
{
    return std::string("BIN\n") + std::string(values);
}

inline void ExpectWrittenBytes(const ScratchFolder& folder, Archivable& object, Encoding encoding,
                               std::u16string_view label, const std::string& bytes)
{
    ASSERT_TRUE(WriteArchiveFile(folder.WideFile(kGoldenFile), object, encoding, label));
    EXPECT_EQ(ReadFileBytes(folder.File(kGoldenFile)), bytes);
}

inline void ExpectReadToEnd(const ScratchFolder& folder, Archivable& object, std::u16string_view label,
                            bool exactFloats = false)
{
    const ReadOutcome outcome = ReadArchiveFile(folder.WideFile(kGoldenFile), object, exactFloats, label);
    EXPECT_TRUE(outcome.found);
    EXPECT_TRUE(outcome.atEnd);
    EXPECT_TRUE(outcome.closed);
}

} // namespace Tarv::TestKit
