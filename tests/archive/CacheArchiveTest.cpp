/*
 * Checks the byte stream that a cache archive writes and the replay of that stream into another
 * archive. The tests write through a CacheArchive over a scratch file, then compare the file with
 * bytes built by Int and Text, or replay it and compare the target with one that got the same
 * calls directly. A cache has to be ended before its file is read, because ending it adds the
 * closing tag. Damaged streams are put together by hand, and ReportCapture collects the messages
 * they cause.
 */
#include "archive/CacheArchive.h"
#include "archive/ArchiveTesting.h"
#include "files/OpenedFile.h"
#include "support/ArchiveSamples.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Tarv {
namespace {

using TestKit::ReadFileBytes;
using TestKit::ReportCapture;
using TestKit::ScratchFolder;
using TestKit::WriteFileBytes;

// Lays a value out as four bytes, lowest first, whatever the byte order of the host: 7 gives 07 00
// 00 00. The shift works on the unsigned value, so -1 gives four FF bytes.
std::string Int(int32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
    return bytes;
}

// A label or string as the stream holds it: length, code units, terminator.
std::string Text(const std::string& ascii)
{
    // The length leaves the terminator out: "ab" gives 2, then 61 00 62 00, then 00 00, ten bytes
    // in all.
    std::string bytes = Int(static_cast<int32_t>(ascii.size()));
    for (const char c : ascii)
        bytes += std::string{c, '\0'};
    return bytes + std::string(2, '\0');
}

// The smallest object with a field: as a block it puts one bool between the opening and the
// closing tag.
struct OneBool final : Archivable {
    bool flag = true;
    void Read(Archive& archive) override { archive.ReadBool(u"flag", flag); }
    void Write(Archive& archive) override { archive.WriteBool(u"flag", flag); }
};

// Writes through a cache archive over a scratch file, ends it and returns
// the file's bytes.
template <class Write>
std::string CacheBytes(const ScratchFolder& folder, Write write)
{
    // The name is the same on each call, so a second call in one folder replaces the first cache;
    // GoldenRecords relies on this when it reuses its folder.
    std::unique_ptr<CacheArchive> cache = CacheArchive::Create(folder.WideFile("cache"));
    EXPECT_NE(cache, nullptr);
    write(*cache);
    // End appends the closing tag, so the bytes are read after it and not before.
    EXPECT_TRUE(cache->End());
    return ReadFileBytes(folder.File("cache"));
}

// A value is stored as a tag, a label and the value itself. Tag 0 opens a block and has a label
// but no value. Tag 1 stands alone and closes the innermost block, or the stream when no block is
// open.
TEST(CacheArchive, GoldenRecords)
{
    ScratchFolder folder;
    // The label is spelled out here instead of going through Text, which pins the layout that Text
    // builds for the other cases. The explicit size of 10 is needed because the literal holds zero
    // bytes.
    EXPECT_EQ(CacheBytes(folder, [](CacheArchive& cache) { cache.WriteInt(u"tick", 7); }),
              Int(2) + Int(4) + std::string("t\0i\0c\0k\0\0\0", 10) + Int(7) + Int(1));

    OneBool object;
    EXPECT_EQ(CacheBytes(folder, [&](CacheArchive& cache) { cache.WriteObject(u"block", object); }),
              Int(0) + Text("block") +             // the block opens
                  Int(6) + Text("flag") + "\x01" + // its bool
                  Int(1) +                         // the block closes
                  Int(1));                         // the stream ends

    EXPECT_EQ(CacheBytes(folder,
                         [](CacheArchive& cache) {
                             // The size 3 has room for two code units and the terminator, while
                             // the stored length is 2.
                             cache.WriteString(u"s", u"ab", 3);
                             // The tag is the one WriteInt uses and the width of 3 is not in the
                             // stream, so a replay cannot tell these bits from an int.
                             cache.WriteBits(u"b", 5, 3); // stored as a full int
                             cache.WritePoint(u"p", Point{1, -1});
                             cache.WriteDouble(u"d", 1.0);
                         }),
              Int(7) + Text("s") + Text("ab") + Int(2) + Text("b") + Int(5) + Int(12) + Text("p") + Int(1) + Int(-1) +
                  Int(5) + Text("d") + std::string("\0\0\0\0\0\0\xF0\x3F", 8) + Int(1));
}

// A cache archive can only be written. A read returns false and leaves the caller's value as it
// was, and CacheBytes still expects End to succeed afterwards.
TEST(CacheArchive, ReadsDoNothing)
{
    ScratchFolder folder;
    CacheBytes(folder, [](CacheArchive& cache) {
        int32_t value = 3;
        EXPECT_FALSE(cache.ReadInt(u"value", value));
        EXPECT_EQ(value, 3);
        OneBool object;
        object.flag = false;
        EXPECT_FALSE(cache.ReadObject(u"block", object));
        EXPECT_FALSE(object.flag);
    });
}

// The replay makes the same calls as a direct write, so every archive gets
// the same bytes either way.
class CacheReplay : public testing::TestWithParam<TestKit::Encoding> {};

TEST_P(CacheReplay, GivesTheSameFileAsADirectWrite)
{
    const TestKit::Encoding encoding = GetParam();
    for (const bool exactOnly : {false, true}) {
        // Of the encodings below, this skips the second pass for plain text alone; the other two
        // run both passes.
        if (exactOnly && !encoding.binary && !encoding.exactFloats)
            continue; // six decimals cannot carry those values either way
        SCOPED_TRACE(exactOnly);
        ScratchFolder folder;
        TestKit::EveryValueSample sample = TestKit::EveryValueSample::Filled(exactOnly);
        ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("direct"), sample, encoding));

        // The label has to be the one the direct file has for its outer block, since the text
        // encoding stores labels.
        CacheBytes(folder, [&](CacheArchive& cache) { cache.WriteObject(u"Sample", sample); });
        FileArchiveSystem& system = GetFileArchiveSystem();
        // The order of the flags is exact floats, then binary, the reverse of the order in
        // Encoding.
        FileArchive* target = system.OpenForWrite(folder.WideFile("replayed"), encoding.exactFloats, encoding.binary);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(CacheArchive::Replay(folder.WideFile("cache"), *target));
        // The target is closed before the comparison so that its whole output is in the file.
        EXPECT_TRUE(system.Close(target));
        EXPECT_EQ(ReadFileBytes(folder.File("replayed")), ReadFileBytes(folder.File("direct")));
    }
}

// The members of Encoding are binary, then exactFloats: these are plain text, text with exact
// floats, and binary.
INSTANTIATE_TEST_SUITE_P(Encodings, CacheReplay,
                         testing::Values(TestKit::Encoding{false, false}, TestKit::Encoding{false, true},
                                         TestKit::Encoding{true, false}),
                         [](const auto& info) { return TestKit::EncodingName(info.param); });

// The same tag closes a block and the stream, so the replay has to track its depth. If it took the
// end of "inner" for the end of the stream, "after" and "last" would be lost.
TEST(CacheArchive, NestedBlocksFollowTheStream)
{
    struct Outer final : Archivable {
        OneBool inner;
        int32_t after = 4;
        void Read(Archive&) override {}
        void Write(Archive& archive) override
        {
            archive.WriteObject(u"inner", inner);
            archive.WriteInt(u"after", after);
        }
    } outer;
    ScratchFolder folder;
    CacheBytes(folder, [&](CacheArchive& cache) {
        cache.WriteObject(u"outer", outer);
        cache.WriteInt(u"last", 9);
    });
    // The same calls go straight into a recording, which serves as the expected result.
    TestKit::RecordingArchive direct;
    direct.WriteObject(u"outer", outer);
    direct.WriteInt(u"last", 9);
    TestKit::RecordingArchive replayed;
    EXPECT_TRUE(CacheArchive::Replay(folder.WideFile("cache"), replayed));
    EXPECT_EQ(replayed.Lines(), direct.Lines());
}

TEST(CacheArchive, LongStringsAndLabelsAreKeptWhole)
{
    const std::u16string longText(1000, u'q');
    const std::u16string longLabel(300, u'L');
    ScratchFolder folder;
    CacheBytes(folder, [&](CacheArchive& cache) {
        // The size counts the terminator: 1000 code units and one more.
        cache.WriteString(u"text", longText.c_str(), 1001);
        cache.WriteInt(longLabel, 5);
    });
    TestKit::RecordingArchive replayed;
    EXPECT_TRUE(CacheArchive::Replay(folder.WideFile("cache"), replayed));
    // The count is asserted first because the next lines index both entries.
    ASSERT_EQ(replayed.Entries().size(), 2u);
    EXPECT_EQ(replayed.Entries()[0].text, longText);
    EXPECT_EQ(replayed.Entries()[1].label, longLabel);

    // The replayed string reaches a binary file whole, as a direct write would.
    struct LongString final : Archivable {
        std::u16string text;
        void Read(Archive&) override {}
        void Write(Archive& archive) override { archive.WriteString(u"text", text.c_str(), 1001); }
    } object;
    object.text = longText;
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("direct"), object, TestKit::Encoding{true, false}));
    CacheBytes(folder, [&](CacheArchive& cache) { cache.WriteObject(u"Sample", object); });
    // No exact floats, but binary: the same choice as Encoding{true, false} for the direct file.
    FileArchive* target = GetFileArchiveSystem().OpenForWrite(folder.WideFile("replayed"), false, true);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(CacheArchive::Replay(folder.WideFile("cache"), *target));
    EXPECT_TRUE(GetFileArchiveSystem().Close(target));
    EXPECT_EQ(ReadFileBytes(folder.File("replayed")), ReadFileBytes(folder.File("direct")));
}

TEST(CacheArchive, ACacheCutShortEndsTheReplayWithAReport)
{
    // A cut in every place: a tag, a label, a string, a value, a block.
    OneBool object;
    ScratchFolder folder;
    const std::string whole = CacheBytes(folder, [&](CacheArchive& cache) {
        cache.WriteObject(u"block", object);
        cache.WriteString(u"name", u"text", 5);
        cache.WriteVector3(u"at", Vector3{1.0f, 2.0f, 3.0f});
    });
    // Runs from an empty file to one that lacks just its last byte, so even a damaged closing tag
    // has to fail the replay.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        WriteFileBytes(folder.File("cut"), whole.substr(0, length));
        // The capture is new for each length and exists before the replay starts, so the single
        // message it must hold belongs to this cut.
        ReportCapture capture;
        TestKit::RecordingArchive replayed;
        EXPECT_FALSE(CacheArchive::Replay(folder.WideFile("cut"), replayed));
        ASSERT_EQ(capture.Messages().size(), 1u) << capture.Text();
        EXPECT_TRUE(capture.Contains("Failed to Read File '" + folder.File("cut") + "'. desired read bytes = "));
    }
    // The failed replays must have closed their files too.
    EXPECT_EQ(OpenFileCount(), 0);
}

TEST(CacheArchive, DamagedStreamsEnd)
{
    // Opens 300 blocks inside one another and closes none, which is past the limit of 256.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += Int(0) + Text("n");
    // An unknown tag is skipped together with its label, so the int "v" after it still arrives as
    // the one entry. A negative length is refused with its own report. A huge length fails as a
    // read, as just two bytes follow it. The nested case leaves 512 entries: 256 openings and 256
    // closings.
    const struct {
        const char* name;
        std::string bytes;
        const char* report; // null: the replay succeeds
        size_t entries;     // what reached the target
    } cases[] = {
        {"unknown tag", Int(99) + Text("x") + Int(2) + Text("v") + Int(3) + Int(1), nullptr, 1},
        {"negative length", Int(2) + Int(-2) + Int(3) + Int(1), "holds a text of length -2.", 0},
        {"huge length", Int(2) + Int(0x7FFFFFFF) + "ab", "Failed to Read File", 0},
        // Each level opens a block in the target, and closes it as the replay unwinds.
        {"deep nesting", deep, "nests blocks deeper than 256.", 2 * 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        WriteFileBytes(folder.File("cache"), c.bytes);
        ReportCapture capture;
        TestKit::RecordingArchive replayed;
        // The replay has to succeed exactly in the cases without an expected report.
        EXPECT_EQ(CacheArchive::Replay(folder.WideFile("cache"), replayed), c.report == nullptr);
        if (c.report) {
            EXPECT_TRUE(capture.Contains(c.report)) << capture.Text();
        }
        EXPECT_EQ(replayed.Entries().size(), c.entries);
    }
}

TEST(CacheArchive, AMissingCacheIsReported)
{
    ScratchFolder folder;
    ReportCapture capture;
    TestKit::RecordingArchive replayed;
    EXPECT_FALSE(CacheArchive::Replay(folder.WideFile("none"), replayed));
    // The whole text is compared, so a second message would fail the test as well.
    EXPECT_EQ(capture.Text(), "Failed to Open File: '" + folder.File("none") + "'\n");
}

// The first End succeeds and a second one returns false. A write after the end puts the archive in
// error and adds nothing to the file.
TEST(CacheArchive, EndingTwiceAndWritingAfterTheEnd)
{
    ScratchFolder folder;
    std::unique_ptr<CacheArchive> cache = CacheArchive::Create(folder.WideFile("cache"));
    ASSERT_NE(cache, nullptr);
    cache->WriteInt(u"a", 1);
    EXPECT_TRUE(cache->End());
    EXPECT_TRUE(cache->IsEnded());
    EXPECT_FALSE(cache->End());
    cache->WriteInt(u"b", 2);
    EXPECT_TRUE(cache->HasError());
    EXPECT_EQ(ReadFileBytes(folder.File("cache")), Int(2) + Text("a") + Int(1) + Int(1));

    // An archive that nobody ended ends when it goes.
    cache = CacheArchive::Create(folder.WideFile("other"));
    cache->WriteInt(u"a", 1);
    // Destroying the archive writes the closing tag and closes the file, so the bytes match those
    // of a cache that was ended by hand.
    cache.reset();
    EXPECT_EQ(ReadFileBytes(folder.File("other")), Int(2) + Text("a") + Int(1) + Int(1));
    EXPECT_EQ(OpenFileCount(), 0);
}

TEST(CacheArchive, TheAutoRecordCacheLivesInTheCacheFolder)
{
    const std::string path = TestKit::Narrow(CacheArchive::AutoRecordPath().View());
    // Just the end of the path is compared, because the part before it may differ between
    // machines.
    EXPECT_TRUE(path.ends_with("/Velmora Games/Zorvane/Cache/AutoRecord.cache")) << path;
}

} // namespace
} // namespace Tarv
